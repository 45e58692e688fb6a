/*
 * Compares the file behind an open descriptor with what its path names now and words the first
 * mismatch, or returns an empty string when they agree.
 */
#include "OpenFileCheck.h"

#include "SaveFailure.h"

#include <QFile>
#include <cerrno>
#include <sys/stat.h>

QString whyNoLongerAt(int descriptor, const QString& path)
{
    struct stat held { };
    if (fstat(descriptor, &held) != 0)
        return QStringLiteral("could not be checked (%1)").arg(SaveFailure::reason(errno));
    // The last name went: unlinked, or a folder removed with everything in it.
    if (held.st_nlink == 0)
        return QStringLiteral("was removed");
    struct stat named { };
    if (stat(QFile::encodeName(path).constData(), &named) != 0) {
        // Kept at once, since later calls may overwrite errno.
        const int error = errno;
        return error == ENOENT ? QStringLiteral("was moved away")
                               : QStringLiteral("could not be checked (%1)").arg(SaveFailure::reason(error));
    }
    // Inode numbers are unique only within one device, so both must match.
    if (named.st_dev != held.st_dev || named.st_ino != held.st_ino)
        return QStringLiteral("was replaced");
    return QString();
}
