#pragma once

#include "MonkeyBoards.h"
#include "RecordingMessageBox.h"
#include "SimulatedWindowParts.h"
#include "frmMain.h"

#include <QTemporaryDir>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <random>

// An operator at random on the real main window with the real simulated board, images, displays,
// writer and stopwatch, offscreen. Every action is one event handled to completion; the timer's
// ticks are delivered by the operator's "wait" action only while the timer runs.
class MonkeyOperator {
public:
    explicit MonkeyOperator(uint32_t seed);
    ~MonkeyOperator();

    // Starts the window (its startup shows the chooser); returns what was done.
    QString start();
    // One random action; returns what was done.
    QString act();
    // Closes the window as the operator does.
    QString close();
    // Empty while every invariant holds, otherwise what is wrong.
    QString violation() const;

    int ticksDelivered() const { return m_ticks; }
    int messagesShown() const { return static_cast<int>(m_parts.messageBox.shown.size()); }
    // Failures that reached the top-level report while a file asked operations to fail.
    int injectedReports() const { return m_injectedReports; }

private:
    int pick(int count);
    std::optional<QString> chooserAnswer();
    QString saveAnswer();
    void onMessage(const RecordingMessageBox::Shown& shown);
    QString clickSomething();
    QString pickListEntry();
    QString moveSlider();
    QString resizeOrMinimize();
    QString waitForTicks();
    QString pressKey();
    QString gridViolation() const;
    QString stateViolation() const;

    std::mt19937 m_random;
    MonkeyBoards m_boards;
    int64_t m_nowNs = 0;
    // Every stopwatch reading 1.25 ms after the last.
    SimulatedWindowParts m_parts { [this] { return m_nowNs += 1'250'000; } };
    QTemporaryDir m_saveRoot;
    std::array<LumoDisplayEx*, 4> m_displays {};
    std::unique_ptr<frmMain> m_window;
    // The error numbers that the file in force, and the one it replaced within this action, make
    // operations throw with; 0 for none.
    int m_failNumberNow = 0;
    int m_failNumberBefore = 0;
    QString m_unexpectedReport;
    int m_ticks = 0;
    int m_injectedReports = 0;
    bool m_inNestedTick = false;
};
