#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>

// What a small file system of the test's own (SmallFileSystem) can do to a save: fill up, turn
// read-only, lose a folder; and what a save left behind in a folder.
class DiskFaults {
public:
    // Fills the file system of `fillerPath` with that file until nothing more fits, then gives
    // back `spareBytes` (rounded up to whole pages, which is how tmpfs hands out room).
    static void fill(const QString& fillerPath, int64_t spareBytes = 0);
    // Makes `folder`, on the file system mounted on `mountPoint`, refuse every new file, and
    // returns the system's words for the refusal: a read-only remount as root (who writes into a
    // folder of mode 0555 all the same), else the folder's mode made 0555.
    static QString makeReadOnly(const QString& mountPoint, const QString& folder);
    // Every name in the folder, hidden ones included, sorted; empty for a missing folder.
    static QStringList entries(const QString& folder);
    static QByteArray contentOf(const QString& path);
};
