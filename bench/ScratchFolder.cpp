/*
 * Picks a base folder for the medium, makes a uniquely named temporary folder in it and keeps the
 * reason if that folder cannot serve. Callers read the problem before using any path, as filePath
 * only builds a name.
 */
#include "ScratchFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

namespace {

QString baseFolder(ScratchFolder::Medium medium)
{
    if (medium == ScratchFolder::Medium::Disk)
        return QCoreApplication::applicationDirPath();
    const QFileInfo shm(QStringLiteral("/dev/shm"));
    return shm.isDir() && shm.isWritable() ? shm.filePath() : QDir::tempPath();
}

} // namespace

ScratchFolder::ScratchFolder(Medium medium)
    : m_dir(baseFolder(medium) + QStringLiteral("/lumo-bench-XXXXXX"))
{
    // Validity comes first, since the file system check needs a folder that exists.
    if (!m_dir.isValid())
        m_problem = QStringLiteral("cannot make a folder in %1").arg(baseFolder(medium));
    else if (medium == Medium::Disk && QStorageInfo(m_dir.path()).fileSystemType() == "tmpfs")
        m_problem = QStringLiteral("%1 is on tmpfs, not on a disk").arg(m_dir.path());
}

QString ScratchFolder::filePath(size_t channel) const
{
    return m_dir.filePath(QStringLiteral("%1_bench.bmp").arg(channel));
}
