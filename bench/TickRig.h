#pragma once

#include "BenchBoard.h"
#include "DisplayWidget.h"
#include "GrabControl.h"
#include "MainState.h"
#include "MessageBox.h"
#include "PaintCounter.h"
#include "Stopwatch.h"
#include "Timer.h"

#include <QLineEdit>
#include <QPushButton>
#include <array>
#include <memory>

// The freerun tick as the main window runs it: the real simulated board (frame period 0, image
// type and channels as the feed asks), the four image buffers, four real displays at their design
// size and zoom, and the application's own tick handler. A tick grabs one channel or one pair, as
// the window's does; feeding all four displays, the ticks take the pairs 0-1 and 2-3 in turn.
class TickRig : private MessageBox {
public:
    TickRig(int width, int height, double zoom, Feed feed);

    // Empty when the board opened and grabbed; else what went wrong.
    const QString& problem() const { return m_problem; }
    // One Timer1 tick of the feed's next selection, then the paints the event loop would run
    // after it.
    void tick();
    // Paint events the four displays received, and grab error messages shown.
    int paints() const;
    int messages() const { return m_messages; }
    // What a benchmark lays over the tick reads: the board, its images and the displays.
    LumoVideo& video() { return m_board.video(); }
    std::array<LumoImage*, 4> images();
    std::array<LumoDisplayEx*, 4> displays() const;

private:
    void show(const QString& text, const QString& title, MessageIcon icon, const QString& detail) override;
    void placeDisplays(double zoom);

    BenchBoard m_board;
    QString m_problem;
    std::array<std::unique_ptr<DisplayWidget>, 4> m_displays;
    // Owned by the displays' viewports.
    std::array<PaintCounter*, 4> m_paintCounters {};
    QPushButton m_cmdGrab;
    QPushButton m_cmdFreerun;
    QLineEdit m_txtGrabTime;
    Timer m_timer1;
    Stopwatch m_stopwatch;
    MainState m_state;
    std::unique_ptr<GrabControl> m_grab;
    int m_messages = 0;
};
