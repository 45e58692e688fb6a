/*
 * Answers folder questions, turns C library error codes into ComponentErrors and finds the mount a
 * path lies on. The save folder is chosen in a fixed order: build folder, pictures, home. The
 * mount search walks the whole list and leaves the test of a single mount to mountHolds.
 */
#include "FileSystem.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <cerrno>
#include <cstring>

bool folderExists(const QString& path) { return !path.isEmpty() && QFileInfo(path).isDir(); }

QString applicationFolder() { return QDir::toNativeSeparators(QCoreApplication::applicationDirPath()); }

bool runsFromBuildTree(const QString& executableFolder)
{
    // QDir takes an empty path as the current folder, so the search would start there.
    if (executableFolder.isEmpty())
        return false;
    QDir folder(QDir::cleanPath(QDir::fromNativeSeparators(executableFolder)));
    // cdUp() fails at the root, which ends the loop after the root itself has been checked.
    do {
        if (QFileInfo(folder.filePath(QStringLiteral("CMakeCache.txt"))).isFile())
            return true;
    } while (folder.cdUp());
    return false;
}

QString saveDialogStartFolder(const QString& executableFolder, const QString& picturesFolder)
{
    if (runsFromBuildTree(executableFolder))
        return executableFolder;
    // mkpath also succeeds when the folder already exists.
    if (!picturesFolder.isEmpty() && QDir().mkpath(picturesFolder))
        return QDir::toNativeSeparators(picturesFolder);
    return QDir::toNativeSeparators(QDir::homePath());
}

QString saveDialogStartFolder()
{
    return saveDialogStartFolder(
        applicationFolder(), QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
}

namespace {

int32_t classicNumber(int errorCode)
{
    switch (errorCode) {
    case ENOENT:
    case ENOTDIR:
        return ErrorNumber::PathNotFound;
    case EIO:
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM:
    case ESTALE:
    case ENOTCONN:
    case EHOSTDOWN:
        return ErrorNumber::DeviceUnavailable;
    default:
        return ErrorNumber::FileAccess;
    }
}

bool isSeparator(QChar c) { return c == QLatin1Char('/') || c == QLatin1Char('\\'); }

bool mountHolds(const QString& mount, const QString& path)
{
    if (mount.isEmpty() || !path.startsWith(mount))
        return false;
    // For mount "/media/usb", path "/media/usb2/a" shares the prefix but goes on with "2", so it
    // is not held. "/" ends in a separator itself and holds every absolute path.
    return path.size() == mount.size() || isSeparator(mount.back()) || isSeparator(path.at(mount.size()));
}

} // namespace

ComponentError platformFailure(int errorCode)
{
    return ComponentError(classicNumber(errorCode), QString::fromLocal8Bit(std::strerror(errorCode)));
}

QString longestMountPrefix(const QStringList& mounts, const QString& path)
{
    QString best;
    for (const QString& mount : mounts) {
        if (mount.size() > best.size() && mountHolds(mount, path))
            best = mount;
    }
    return best;
}
