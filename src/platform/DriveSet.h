#pragma once

#include <QString>
#include <QStringList>

// The machine's drives as the drive lists show them. On Linux a drive is a mounted file system,
// shown by its mount path; code asks here for a drive's root and a path's drive and never takes
// a path's first character itself.
class DriveSet {
public:
    virtual ~DriveSet() = default;

    // Every drive, in the order the drive list shows them.
    virtual QStringList drives() const = 0;
    // The root folder of a drive, in native separators.
    virtual QString rootOfDrive(const QString& drive) const = 0;
    // The drive that holds a path; the first drive when none does.
    virtual QString driveOfPath(const QString& path) const = 0;
    // Checks that a drive can be entered; throws ComponentError (for example a drive not ready).
    virtual void enter(const QString& drive) const = 0;
};
