/*
 * Shows the current path as an indented chain of folders followed by its subfolders, each row
 * carrying its full path as user data. Path() normalizes, enters the drive and checks the folder
 * before it stores anything, then refills, and raises Change last so that listeners see the
 * finished list. A double click takes the same route, with the exception turned into Failed. The
 * drive set is held by reference and must outlive the list.
 */
#include "FolderList.h"

#include "DriveSet.h"
#include "FileSystem.h"

#include <QDir>
#include <QFileInfo>
#include <QStyle>

namespace {

// Gives each folder one spelling, since paths are compared as plain strings; a relative path is
// resolved against the process's current folder.
QString normalized(const QString& path)
{
    return QDir::toNativeSeparators(
        QDir::cleanPath(QFileInfo(QDir::fromNativeSeparators(path)).absoluteFilePath()));
}

} // namespace

FolderList::FolderList(const DriveSet& drives, QWidget* parent)
    : QListWidget(parent)
    , m_drives(drives)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QListWidget::itemActivated, this, &FolderList::onActivated);
    m_path = normalized(QDir::currentPath());
    fill();
}

void FolderList::Path(const QString& path)
{
    const QString folder = normalized(path);
    // Comes before the existence check, so a drive's own error is the one reported. A throw from
    // either step leaves the path and the rows untouched.
    m_drives.enter(m_drives.driveOfPath(folder));
    if (!folderExists(folder))
        throw ComponentError(ErrorNumber::PathNotFound, QStringLiteral("Path not found"));
    // Entering the folder already shown lists it afresh without raising Change.
    const bool changed = folder != m_path;
    m_path = folder;
    fill();
    if (changed)
        Q_EMIT Change();
}

QString FolderList::folderAt(int row) const
{
    const QListWidgetItem* entry = item(row);
    return entry ? entry->data(Qt::UserRole).toString() : QString();
}

int FolderList::rowOf(const QString& path) const
{
    for (int row = 0; row < count(); ++row) {
        // An exact comparison: the path must be spelled as the rows store it, so one with an added
        // trailing separator is not found.
        if (folderAt(row) == path)
            return row;
    }
    return -1;
}

QStringList FolderList::foldersFromRoot() const
{
    const QString root = normalized(m_drives.rootOfDrive(m_drives.driveOfPath(m_path)));
    QStringList chain;
    QDir dir(QDir::fromNativeSeparators(m_path));
    // Climbs from the current folder, putting each parent in front: with root / and path /home/u
    // the chain is /, /home, /home/u. A failing cdUp() ends the climb even if the drive's root is
    // never met.
    while (true) {
        const QString current = QDir::toNativeSeparators(dir.absolutePath());
        chain.prepend(current);
        if (current == root || !dir.cdUp())
            break;
    }
    return chain;
}

void FolderList::fill()
{
    clear();
    const QStringList chain = foldersFromRoot();
    for (int depth = 0; depth < chain.size(); ++depth) {
        const QString& folder = chain.at(depth);
        // A root has no file name, so its row shows the full path instead.
        addFolder(folder, depth == 0 ? folder : QFileInfo(QDir::fromNativeSeparators(folder)).fileName(),
            depth, true);
    }
    // The current folder is the chain's last row. For a chain of three that is row 2, and its
    // subfolders get depth 3, six blanks.
    setCurrentRow(static_cast<int>(chain.size()) - 1);
    // An unreadable folder lists nothing here; that is not a failure of the list.
    const QFileInfoList subfolders
        = QDir(QDir::fromNativeSeparators(m_path))
              .entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& subfolder : subfolders)
        addFolder(QDir::toNativeSeparators(subfolder.absoluteFilePath()), subfolder.fileName(),
            static_cast<int>(chain.size()), false);
}

void FolderList::addFolder(const QString& path, const QString& text, int depth, bool open)
{
    auto* entry = new QListWidgetItem(QString(qsizetype { depth } * 2, QLatin1Char(' ')) + text, this);
    entry->setData(Qt::UserRole, path);
    entry->setIcon(style()->standardIcon(open ? QStyle::SP_DirOpenIcon : QStyle::SP_DirClosedIcon));
}

void FolderList::onActivated(QListWidgetItem* item)
{
    try {
        // Path() clears the list and so deletes the item; its path is copied out first, and the
        // item must not be used afterwards.
        Path(item->data(Qt::UserRole).toString());
    } catch (const ComponentError& error) {
        Q_EMIT Failed(error);
    }
}
