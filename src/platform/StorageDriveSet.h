#pragma once

#include "DriveSet.h"

// The real drives: the mounted file systems (QStorageInfo), each shown by its mount path, "/"
// first; a drive's root is its mount path, a path's drive the longest mount path that holds it.
// The mounts are read at every question, so a medium mounted during the run shows up in the next
// drive list.
class StorageDriveSet : public DriveSet {
public:
    QStringList drives() const override;
    QString rootOfDrive(const QString& drive) const override { return drive; }
    QString driveOfPath(const QString& path) const override;
    void enter(const QString& drive) const override;

    // Mount paths in drive-list order: sorted, duplicates dropped, the root first.
    static QStringList orderedMounts(QStringList mounts);
};
