#include "ScratchFolder.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString baseFolder()
{
    const QFileInfo shm(QStringLiteral("/dev/shm"));
    return shm.isDir() && shm.isWritable() ? shm.filePath() : QDir::tempPath();
}

} // namespace

ScratchFolder::ScratchFolder()
    : m_dir(baseFolder() + QStringLiteral("/lumo-bench-XXXXXX"))
{
}

QString ScratchFolder::filePath(size_t channel) const
{
    return m_dir.filePath(QStringLiteral("%1_bench.bmp").arg(channel));
}
