#pragma once

#include "Outcome.h"

#include <QSize>
#include <QString>
#include <cstdint>
#include <vector>

// The folder of a recorded series, the one place its images are read from: a name is taken only
// when it is a regular file there whose path, symbolic links resolved, stays inside the folder,
// so that no sidecar makes the board read another file (a link to /etc/shadow, a FIFO that
// would hold the board).
class SeriesFolder {
public:
    SeriesFolder() = default;
    // An absolute folder.
    explicit SeriesFolder(const QString& folder);

    QString path(const QString& name) const;
    // The size of the image name from its header, without decoding it; a refusal with code says
    // which file and what is wrong.
    Outcome inspect(const QString& name, int32_t code, QSize& size) const;
    // The image name decoded into grey levels, size.width() x size.height() bytes; it must have
    // that size. A refusal with code says which file and what is wrong.
    Outcome read(const QString& name, QSize size, int32_t code, std::vector<uint8_t>& grey) const;

private:
    Outcome locate(const QString& name, int32_t code, QString& resolved) const;

    QString m_folder;
    // The folder with symbolic links resolved, ending in "/".
    QString m_inside;
};
