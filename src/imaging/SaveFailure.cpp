/*
 * Turns an errno value into a thrown ComponentError: numberOf chooses its number, and reason
 * supplies the system's words for the message.
 */
#include "SaveFailure.h"

#include "ComponentError.h"

#include <QDir>
#include <cerrno>
#include <cstring>

// The code is an argument, so a caller copies errno before another call can overwrite it.
void SaveFailure::raise(const QString& what, int systemError, const QString& path)
{
    throw ComponentError(numberOf(systemError),
        QStringLiteral("%1 (%2): %3").arg(what, reason(systemError), QDir::toNativeSeparators(path)));
}

QString SaveFailure::reason(int systemError) { return QString::fromLocal8Bit(std::strerror(systemError)); }

int32_t SaveFailure::numberOf(int systemError)
{
    switch (systemError) {
    case ENOSPC:
    case EDQUOT:
    // A file over the size limit counts as a full disk too.
    case EFBIG:
        return ErrorNumber::DiskFull;
    case EACCES:
    case EPERM:
    case EROFS:
        return ErrorNumber::PermissionDenied;
    case ENOENT:
    case ENOTDIR:
        return ErrorNumber::PathNotFound;
    case ENAMETOOLONG:
        return ErrorNumber::BadFileName;
    case EIO:
        return ErrorNumber::DeviceIO;
    default:
        return ErrorNumber::FileAccess;
    }
}
