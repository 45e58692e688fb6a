#pragma once

#include <QListWidget>

// The file list: the names of the files in Path that match Pattern, hidden and system files left
// out, single selection. Click is raised whenever a file becomes selected, by the operator or by
// code; a fresh listing has none selected (ListIndex -1) and raises nothing.
class FileList : public QListWidget {
    Q_OBJECT
public:
    // Starts on the application's current folder with the pattern "*.*".
    explicit FileList(QWidget* parent = nullptr);

    QString Path() const { return m_path; }
    // Lists the folder; throws ComponentError when it does not exist. A folder that cannot be read
    // lists no files.
    void Path(const QString& path);

    QString Pattern() const { return m_pattern; }
    void Pattern(const QString& pattern);

    int ListCount() const { return count(); }
    QString List(int index) const;
    int ListIndex() const;
    // Fails with "invalid property value" outside -1..ListCount-1.
    void ListIndex(int index);
    // The selected file's name without its folder; empty when none is selected.
    QString FileName() const;

Q_SIGNALS:
    void Click();

private:
    void fill();
    void onSelectionChanged();

    QString m_path;
    QString m_pattern;
    bool m_filling = false;
};
