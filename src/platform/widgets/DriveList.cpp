/*
 * Fills a combo box once, at construction, and passes later index changes on as Change.
 */
#include "DriveList.h"

#include "ComponentError.h"
#include "DriveSet.h"

#include <QDir>

DriveList::DriveList(const DriveSet& drives, QWidget* parent)
    : QComboBox(parent)
{
    setEditable(false);
    m_filling = true;
    addItems(drives.drives());
    // A drive missing from the list gives -1, which leaves nothing selected.
    setCurrentIndex(findText(drives.driveOfPath(QDir::currentPath())));
    m_filling = false;
    connect(this, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_filling)
            Q_EMIT Change();
    });
}

void DriveList::Drive(const QString& drive)
{
    const int index = findText(drive);
    if (index < 0)
        throw ComponentError(ErrorNumber::DeviceUnavailable, QStringLiteral("Device unavailable"));
    // Choosing the drive that is already current raises no Change.
    setCurrentIndex(index);
}
