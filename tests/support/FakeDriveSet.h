#pragma once

#include "ComponentError.h"
#include "DriveSet.h"
#include "FileSystem.h"

#include <QList>
#include <QStringList>

// Drives given by the test, each with a root folder of its own (usually in a temporary folder);
// a drive marked not ready fails to be entered, as a drive without a medium does.
class FakeDriveSet : public DriveSet {
public:
    struct Drive {
        QString name;
        QString root;
        bool ready = true;
    };

    static constexpr int32_t NotReadyNumber = 71;

    explicit FakeDriveSet(QList<Drive> drives)
        : m_drives(std::move(drives))
    {
    }

    mutable QStringList entered; // every drive enter() was asked for, in order

    // A drive can lose its medium while a dialog is open.
    void setReady(const QString& name, bool ready)
    {
        for (Drive& drive : m_drives) {
            if (drive.name == name)
                drive.ready = ready;
        }
    }

    QStringList drives() const override
    {
        QStringList names;
        for (const Drive& drive : m_drives)
            names.append(drive.name);
        return names;
    }

    QString rootOfDrive(const QString& drive) const override { return find(drive).root; }

    QString driveOfPath(const QString& path) const override
    {
        QStringList roots;
        for (const Drive& drive : m_drives)
            roots.append(drive.root);
        const QString root = longestMountPrefix(roots, path);
        for (const Drive& drive : m_drives) {
            if (drive.root == root)
                return drive.name;
        }
        return m_drives.isEmpty() ? QString() : m_drives.first().name;
    }

    void enter(const QString& drive) const override
    {
        entered.append(drive);
        if (!find(drive).ready)
            throw ComponentError(NotReadyNumber, QStringLiteral("Disk not ready"));
    }

private:
    Drive find(const QString& name) const
    {
        for (const Drive& drive : m_drives) {
            if (drive.name == name)
                return drive;
        }
        throw ComponentError(ErrorNumber::DeviceUnavailable, QStringLiteral("Device unavailable"));
    }

    QList<Drive> m_drives;
};
