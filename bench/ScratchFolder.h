#pragma once

#include <QString>
#include <QTemporaryDir>
#include <cstddef>

// A temporary folder for the benchmarks, removed with its files. In memory it is on tmpfs
// (/dev/shm where there is one), so that a save measures encoding and the write path; on disk it
// is beside the benchmark program, on the build folder's file system, so that syncing costs what
// it costs on a disk.
class ScratchFolder {
public:
    enum class Medium { Memory, Disk };

    explicit ScratchFolder(Medium medium = Medium::Memory);

    // Empty when the folder is usable, and on disk not on tmpfs; else why not.
    const QString& problem() const { return m_problem; }
    // The BMP file of one channel, named as the save command names it.
    QString filePath(size_t channel) const;
    QString path(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
    QString m_problem;
};
