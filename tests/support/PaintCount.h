#pragma once

#include <QEvent>
#include <QObject>

// Counts the paint events of the widgets it is installed on, for tests of what a change repaints.
struct PaintCount : QObject {
    bool eventFilter(QObject*, QEvent* event) override
    {
        paints += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
    int paints = 0;
};
