/*
 * Sends the folder list to the root of the newly chosen drive, and falls back to the shown
 * folder's drive on failure.
 */
#include "DriveChange.h"

#include "DriveList.h"
#include "DriveSet.h"
#include "FolderList.h"

DriveChange::DriveChange(const DriveSet& drives, Report report)
    : m_drives(drives)
    , m_report(std::move(report))
{
}

void DriveChange::run(DriveList& driveList, FolderList& folderList)
{
    try {
        folderList.Path(m_drives.rootOfDrive(driveList.Drive()));
        return;
    } catch (const ComponentError& error) {
        if (m_restoring)
            return;
        m_report(error);
    }
    // Setting the drive can enter run again through the Change handler; the flag lets that nested
    // failure return silently.
    m_restoring = true;
    try {
        driveList.Drive(m_drives.driveOfPath(folderList.Path()));
    } catch (...) {
        m_restoring = false;
        throw;
    }
    m_restoring = false;
}
