#pragma once

#include <QString>
#include <QTemporaryDir>
#include <cstddef>

// A temporary folder for the save benchmarks, on tmpfs (/dev/shm) where there is one, so that
// the figures measure encoding and the write path rather than a disk; removed with its files.
class ScratchFolder {
public:
    ScratchFolder();

    // The BMP file of one channel, named as the save command names it.
    QString filePath(size_t channel) const;
    QString path(const QString& name) const { return m_dir.filePath(name); }
    bool isValid() const { return m_dir.isValid(); }

private:
    QTemporaryDir m_dir;
};
