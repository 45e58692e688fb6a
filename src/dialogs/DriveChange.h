#pragma once

#include "ComponentError.h"

#include <functional>

class DriveList;
class DriveSet;
class FolderList;

// The drive change of both dialogs: the folder list goes to the new drive's root. A drive that
// cannot be entered is reported, and the drive of the folder still shown is set back; that is a
// drive change of its own. The restore is attempted once: when the restored drive fails too, the
// folder list stays where it is and nothing more is shown, instead of reporting in a loop.
class DriveChange {
public:
    using Report = std::function<void(const ComponentError&)>;

    DriveChange(const DriveSet& drives, Report report);

    void run(DriveList& driveList, FolderList& folderList);

private:
    const DriveSet& m_drives;
    Report m_report;
    bool m_restoring = false;
};
