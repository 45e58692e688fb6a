/*
 * Builds paths as plain text, without looking at the disk.
 */
#include "FilePaths.h"

#include <QDir>

QString withTrailingSeparator(const QString& folder, QChar separator)
{
    return folder.endsWith(separator) ? folder : folder + separator;
}

QString joinFolderAndName(const QString& folder, const QString& name, QChar separator)
{
    return withTrailingSeparator(folder, separator) + name;
}

QString withDefaultExtension(const QString& path, const QString& extension, QChar separator)
{
    // Without a separator lastIndexOf gives -1, so the whole path is the name; "/a.b/pic" yields
    // "pic" and gets the extension.
    const QString fileName = path.mid(path.lastIndexOf(separator) + 1);
    if (fileName.contains(QLatin1Char('.')) || extension.isEmpty())
        return path;
    return path + QLatin1Char('.') + extension;
}

QChar nativeSeparator() { return QDir::separator(); }
