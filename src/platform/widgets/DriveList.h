#pragma once

#include <QComboBox>

class DriveSet;

// The drive list: the machine's drives, one of them current. Change is raised whenever the
// current drive changes, by the operator or by code; the list never enters the drive itself.
class DriveList : public QComboBox {
    Q_OBJECT
public:
    // Starts on the drive of the application's current folder.
    explicit DriveList(const DriveSet& drives, QWidget* parent = nullptr);

    QString Drive() const { return currentText(); }
    // Fails with "device unavailable" for a drive that is not in the list.
    void Drive(const QString& drive);

Q_SIGNALS:
    void Change();

private:
    bool m_filling = false;
};
