/*
 * Joins a simulated board, four displays and GrabControl, so that a benchmark can run freerun
 * ticks by calling the handler directly. Each tick selects the feed's next channels, grabs, then
 * delivers the paint requests left behind. The paint counters and the message count let the caller
 * check afterwards that the ticks drew and reported no error.
 */
#include "TickRig.h"

#include "DesignDisplay.h"

#include <QApplication>

TickRig::TickRig(int width, int height, double zoom, Feed feed)
    : m_board(width, height, feed)
    , m_problem(m_board.problem())
{
    // The displays must exist before their raw pointers go into the components below.
    placeDisplays(zoom);
    CaptureControls controls;
    controls.cmdGrab = &m_cmdGrab;
    controls.cmdFreerun = &m_cmdFreerun;
    controls.txtGrabTime = &m_txtGrabTime;
    controls.Timer1 = &m_timer1;
    CaptureComponents components;
    components.video = &m_board.video();
    components.counter = &m_stopwatch;
    for (size_t i = 0; i < m_displays.size(); ++i) {
        components.images[i] = &m_board.images()[i];
        components.displays[i] = m_displays[i].get();
    }
    m_state.blnVideoOpen = true;
    m_state.intFreerun = 1;
    // MessageBox is a private base, so the conversion has to happen here; inside make_unique it
    // would not be accessible.
    MessageBox& messages = *this;
    m_grab = std::make_unique<GrabControl>(m_state, controls, components, messages, [] {});
}

void TickRig::placeDisplays(double zoom)
{
    for (size_t i = 0; i < m_displays.size(); ++i) {
        auto display = std::make_unique<DisplayWidget>(DesignDisplay::kMetrics);
        display->Width(DesignDisplay::kWidthTwips);
        display->Height(DesignDisplay::kHeightTwips);
        display->Zoom(zoom);
        display->show();
        m_paintCounters[i] = new PaintCounter(display->viewport());
        m_displays[i] = std::move(display);
    }
    // Runs the paints of the first show now, outside the first tick. The counters already see
    // them, so callers compare paints() with a value taken before their loop.
    QApplication::processEvents();
}

void TickRig::tick()
{
    m_board.selectNext();
    m_grab->Timer1_Tick();
    // What the tick left to paint, as the event loop paints it: the displays given a new frame.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
}

std::array<LumoImage*, 4> TickRig::images()
{
    std::array<LumoImage*, 4> images {};
    for (size_t i = 0; i < images.size(); ++i)
        images[i] = &m_board.images()[i];
    return images;
}

std::array<LumoDisplayEx*, 4> TickRig::displays() const
{
    std::array<LumoDisplayEx*, 4> displays {};
    for (size_t i = 0; i < displays.size(); ++i)
        displays[i] = m_displays[i].get();
    return displays;
}

int TickRig::paints() const
{
    int total = 0;
    for (const PaintCounter* counter : m_paintCounters)
        total += counter->count();
    return total;
}

// Only counts, so an error cannot hold up the run by waiting for an answer.
void TickRig::show(const QString&, const QString&, MessageIcon, const QString&) { ++m_messages; }
