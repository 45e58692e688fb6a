#pragma once

#include "ComponentError.h"

#include <QListWidget>

class DriveSet;

// The folder list: the folders of one drive from its root down to the current folder, then that
// folder's subfolders (hidden ones left out). The operator changes folder by double-clicking.
// Change is raised whenever the path changes, by the operator or by code.
class FolderList : public QListWidget {
    Q_OBJECT
public:
    // Starts on the application's current folder.
    explicit FolderList(const DriveSet& drives, QWidget* parent = nullptr);

    // The current folder in native separators; a drive's root keeps its trailing separator.
    QString Path() const { return m_path; }
    // Enters the folder's drive and lists the folder; throws ComponentError when the drive is not
    // ready or the folder does not exist. A folder that cannot be read shows no subfolders.
    void Path(const QString& path);

    // The full path of the folder shown in a row.
    QString folderAt(int row) const;
    // The row that shows a folder, or -1.
    int rowOf(const QString& path) const;

Q_SIGNALS:
    void Change();
    // The operator's double click could not enter a folder; the list stays where it was.
    void Failed(const ComponentError& error);

private:
    void fill();
    void addFolder(const QString& path, const QString& text, int depth, bool open);
    QStringList foldersFromRoot() const;
    void onActivated(QListWidgetItem* item);

    const DriveSet& m_drives;
    QString m_path;
};
