#pragma once

#include "DisplayWidget.h"
#include "GrabControl.h"
#include "ImageBuffer.h"
#include "MainState.h"
#include "MessageBox.h"
#include "PaintCounter.h"
#include "ScratchFolder.h"
#include "SimulatedBoard.h"
#include "Stopwatch.h"
#include "Timer.h"

#include <QLineEdit>
#include <QPushButton>
#include <array>
#include <memory>

// The freerun tick as the main window runs it: the real simulated board (frame period 0, both
// image planes, channel pair 0-1, the most one grab captures), the four image buffers, four real
// displays at their design size and zoom, and the application's own tick handler.
class TickRig : private MessageBox {
public:
    TickRig(int width, int height, double zoom);

    // Empty when the board opened and grabbed; else what went wrong.
    const QString& problem() const { return m_problem; }
    // One Timer1 tick, then the paints the event loop would run after it.
    void tick();
    // Paint events the four displays received, and grab error messages shown.
    int paints() const;
    int messages() const { return m_messages; }

private:
    void show(const QString& text, const QString& title, MessageIcon icon, const QString& detail) override;
    void openBoard(int width, int height);
    void placeDisplays(double zoom);

    ScratchFolder m_folder;
    QString m_problem;
    SimulatedBoard m_board;
    std::array<ImageBuffer, 4> m_images;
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
