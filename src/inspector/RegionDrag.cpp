/*
 * Follows left-button drags on a display's viewport through an event filter and marks the matching
 * image region. Repeated calls of start() or stop() have no further effect; in between, a press
 * position is kept until release, and dragTo turns it and the pointer into a region.
 */
#include "RegionDrag.h"

#include "DisplayWidget.h"
#include "RegionFromDrag.h"

#include <QApplication>
#include <QMouseEvent>

RegionDrag::RegionDrag(DisplayWidget& display)
    : m_display(display)
{
}

RegionDrag::~RegionDrag() { stop(); }

void RegionDrag::start()
{
    if (m_watching)
        return;
    m_display.viewport()->installEventFilter(this);
    m_watching = true;
}

void RegionDrag::stop()
{
    if (!m_watching)
        return;
    m_display.viewport()->removeEventFilter(this);
    m_display.setMarkedRegion({});
    m_press.reset();
    m_watching = false;
}

bool RegionDrag::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_display.viewport())
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() == Qt::LeftButton)
            m_press = press->position().toPoint();
        break;
    }
    case QEvent::MouseMove: {
        const auto* move = static_cast<QMouseEvent*>(event);
        // Checking the held buttons as well ignores moves after a release that never arrived here.
        if (m_press && (move->buttons() & Qt::LeftButton))
            dragTo(move->position().toPoint(), false);
        break;
    }
    case QEvent::MouseButtonRelease: {
        const auto* release = static_cast<QMouseEvent*>(event);
        if (m_press && release->button() == Qt::LeftButton) {
            // dragTo reads m_press, so the reset has to follow it.
            dragTo(release->position().toPoint(), true);
            m_press.reset();
        }
        break;
    }
    default:
        break;
    }
    return false;
}

void RegionDrag::dragTo(QPoint viewportPoint, bool released)
{
    const auto frame = m_display.frame();
    // Both ends are mapped with the zoom and scroll of this moment, as the press is kept in
    // viewport coordinates.
    const RegionFromDrag::View view { m_display.Zoom(), m_display.scrollPosition(),
        frame ? QSize(frame->width, frame->height) : QSize() };
    const QRect region = RegionFromDrag::of(*m_press, viewportPoint, view, QApplication::startDragDistance());
    // While the button is down, an empty result leaves the last outline standing.
    if (!region.isEmpty() || released)
        m_display.setMarkedRegion(region);
}
