#pragma once

#include <QString>
#include <cstdint>

// A failed file system call as the operator reads it (the image writer's and lumograb's sidecar
// and folder alike): a ComponentError numbered after the
// system's error (a full disk or quota is DiskFull, a refusal or a read-only file system
// PermissionDenied, a missing folder PathNotFound, an I/O error DeviceIO, anything else
// FileAccess), described as "what (the system's words): path".
class SaveFailure {
public:
    [[noreturn]] static void raise(const QString& what, int systemError, const QString& path);
    static int32_t numberOf(int systemError);
    // What the system says of the code, in words.
    static QString reason(int systemError);
};
