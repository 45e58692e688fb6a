/*
 * Turns an errno value into a ComponentError, with a number for programs and the system's words
 * for people.
 */
#include "SystemFailure.h"

#include "ComponentError.h"

#include <QDir>
#include <cerrno>
#include <cstring>

namespace {

int32_t numberFor(int systemError)
{
    switch (systemError) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return ErrorNumber::DiskFull;
    case EACCES:
    case EPERM:
    case EROFS:
        return ErrorNumber::PermissionDenied;
    case ENOENT:
    case ENOTDIR:
        return ErrorNumber::PathNotFound;
    // Any code not listed above, EIO for one, counts as a device failure.
    default:
        return ErrorNumber::DeviceIO;
    }
}

} // namespace

QString systemReason(int systemError) { return QString::fromLocal8Bit(std::strerror(systemError)); }

void throwSystemFailure(const QString& what, int systemError, const QString& path)
{
    // One arg() call fills all three, so a "%1" within the path is not taken for a marker.
    throw ComponentError(numberFor(systemError),
        QStringLiteral("%1 (%2): %3").arg(what, systemReason(systemError), QDir::toNativeSeparators(path)));
}
