/*
 * Builds the list from a folder listing filtered by the pattern; setting either one rebuilds all
 * rows through fill(), which mutes Click with a flag. The position reported is that of the
 * selected row, not of the current one, and FileName() and the Click slot both rely on it.
 */
#include "FileList.h"

#include "ComponentError.h"
#include "FilePattern.h"
#include "FileSystem.h"

#include <QDir>
#include <QFileInfo>

FileList::FileList(QWidget* parent)
    : QListWidget(parent)
    , m_path(QDir::toNativeSeparators(QDir::currentPath()))
    , m_pattern(QStringLiteral("*.*"))
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QListWidget::itemSelectionChanged, this, &FileList::onSelectionChanged);
    fill();
}

void FileList::Path(const QString& path)
{
    if (!folderExists(path))
        throw ComponentError(ErrorNumber::PathNotFound, QStringLiteral("Path not found"));
    // Kept absolute and cleaned, so the list stays on its folder if the process's current folder
    // changes later.
    m_path = QDir::toNativeSeparators(
        QDir::cleanPath(QFileInfo(QDir::fromNativeSeparators(path)).absoluteFilePath()));
    fill();
}

void FileList::Pattern(const QString& pattern)
{
    // Refilling drops the selection, even when the pattern is the same as before.
    m_pattern = pattern;
    fill();
}

QString FileList::List(int index) const
{
    // item() gives null outside the rows, so a bad index yields an empty string instead of an
    // error.
    const QListWidgetItem* entry = item(index);
    return entry ? entry->text() : QString();
}

int FileList::ListIndex() const
{
    // The view makes a row current on focus without selecting it; only a selection counts.
    const QList<QListWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? -1 : row(selected.first());
}

void FileList::ListIndex(int index)
{
    if (index < -1 || index >= count())
        throw ComponentError(ErrorNumber::InvalidPropertyValue, QStringLiteral("Invalid property value"));
    // Clearing the selection also reaches onSelectionChanged(), which finds ListIndex() at -1 and
    // stays silent.
    if (index < 0) {
        clearSelection();
        setCurrentRow(-1);
        return;
    }
    // The flag is explicit because making a row current and selecting it are separate things here,
    // and Click depends on the selection.
    setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
}

QString FileList::FileName() const
{
    const int index = ListIndex();
    return index < 0 ? QString() : List(index);
}

void FileList::fill()
{
    m_filling = true;
    clear();
    // Without QDir::Hidden and QDir::System, dot files, sockets and broken links stay out; an
    // unreadable folder simply lists nothing.
    const QStringList names
        = QDir(QDir::fromNativeSeparators(m_path)).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString& name : names) {
        if (matchesFilePattern(m_pattern, name))
            addItem(name);
    }
    setCurrentRow(-1);
    m_filling = false;
}

void FileList::onSelectionChanged()
{
    if (!m_filling && ListIndex() >= 0)
        Q_EMIT Click();
}
