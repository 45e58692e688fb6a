#pragma once

#include "CallLog.h"
#include "FileList.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

// Small helpers for driving a dialog's real controls the way the operator does.

// The window's control with the given name; the test fails when it is missing.
template <typename Control> Control* control(const QWidget& window, const char* name)
{
    auto* found = window.findChild<Control*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << "no control " << name;
    return found;
}

inline void createFile(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
}

inline QStringList entriesOf(const FileList& list)
{
    QStringList names;
    for (int i = 0; i < list.ListCount(); ++i)
        names.append(list.List(i));
    return names;
}

// Clicks the file list's entry with that name, as the operator selects it.
inline void clickFile(FileList& list, const QString& name)
{
    const QList<QListWidgetItem*> items = list.findItems(name, Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1) << name.toStdString();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(items.first()).center());
}

// The names of the window's controls in the order Tab visits them, starting at the control that
// has the focus; Tab runs in a cycle, so the first focus fixes where the order begins.
inline QStringList tabOrder(QWidget& window)
{
    QStringList names;
    QWidget* start = window.focusWidget();
    if (!start)
        return names;
    QWidget* widget = start;
    do {
        if ((widget->focusPolicy() & Qt::TabFocus) && !widget->objectName().isEmpty()
            && widget->parentWidget() == &window)
            names.append(widget->objectName());
        widget = widget->nextInFocusChain();
    } while (widget && widget != start);
    return names;
}

// A control's place in pixels, as a table row gives it.
struct Place {
    const char* name = nullptr;
    QRect pixels;
};

inline void expectPlaces(const QWidget& window, std::initializer_list<Place> places)
{
    for (const Place& place : places) {
        if (const auto* widget = control<QWidget>(window, place.name)) {
            EXPECT_EQ(widget->geometry(), place.pixels) << place.name;
        }
    }
}

// Switches the current folder for one test and back.
class CurrentFolder {
public:
    explicit CurrentFolder(const QString& folder)
        : m_saved(QDir::currentPath())
    {
        QDir::setCurrent(folder);
    }
    ~CurrentFolder() { QDir::setCurrent(m_saved); }
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;

private:
    QString m_saved;
};
