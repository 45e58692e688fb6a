/*
 * An event filter, parented to the object it watches, counts paints and lets every event through.
 */
#include "PaintCounter.h"

#include <QEvent>

PaintCounter::PaintCounter(QObject* watched)
    : QObject(watched)
{
    watched->installEventFilter(this);
}

bool PaintCounter::eventFilter(QObject*, QEvent* event)
{
    if (event->type() == QEvent::Paint)
        ++m_count;
    return false;
}
