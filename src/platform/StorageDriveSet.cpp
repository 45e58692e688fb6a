/*
 * Reads the mounted volumes afresh for each question and answers from their paths. driveOfPath and
 * enter both go through drives(), so they agree with the list's spelling and order.
 */
#include "StorageDriveSet.h"

#include "FileSystem.h"

#include <QDir>
#include <QFile>
#include <QStorageInfo>
#include <algorithm>
#include <cerrno>
#include <unistd.h>

QStringList StorageDriveSet::drives() const
{
    QStringList mounts;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
        mounts.append(QDir::toNativeSeparators(volume.rootPath()));
    // Added in case the volumes lack the root; orderedMounts drops the duplicate.
    mounts.append(QDir::toNativeSeparators(QStorageInfo::root().rootPath()));
    return orderedMounts(mounts);
}

QStringList StorageDriveSet::orderedMounts(QStringList mounts)
{
    mounts.removeAll(QString());
    std::sort(mounts.begin(), mounts.end());
    // unique removes only neighbouring duplicates, so the sort must come first.
    mounts.erase(std::unique(mounts.begin(), mounts.end()), mounts.end());
    const QString root = QDir::toNativeSeparators(QDir::rootPath());
    if (mounts.removeAll(root) > 0)
        mounts.prepend(root);
    return mounts;
}

QString StorageDriveSet::driveOfPath(const QString& path) const
{
    const QStringList mounts = drives();
    // cleanPath resolves ".." first, so "/media/usb/../x" is not taken for a path on "/media/usb".
    const QString drive = longestMountPrefix(mounts, QDir::toNativeSeparators(QDir::cleanPath(path)));
    return drive.isEmpty() && !mounts.isEmpty() ? mounts.first() : drive;
}

void StorageDriveSet::enter(const QString& drive) const
{
    const QStorageInfo volume(drive);
    // QStorageInfo accepts any folder and describes the volume holding it, so the list check is
    // what refuses a path that is no mount.
    if (!drives().contains(drive) || !volume.isValid() || !volume.isReady())
        throw ComponentError(ErrorNumber::DeviceUnavailable, QStringLiteral("Device unavailable"));
    // A mount the operator may not enter is as unusable as one without a medium.
    if (::access(QFile::encodeName(drive).constData(), R_OK | X_OK) != 0)
        throw platformFailure(errno);
}
