#pragma once

#include "BoardClock.h"
#include "FakeSleeper.h"
#include "FileWriter.h"
#include "ImageBuffer.h"
#include "ImageSaveDialog.h"
#include "MonkeyBoards.h"
#include "RecordingMessageBox.h"
#include "SimulatedBoard.h"
#include "Stopwatch.h"
#include "VideoConfFileDialog.h"
#include "frmMain.h"

#include <QTemporaryDir>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <random>

// Frame timing that never sleeps: waiting moves the time on.
class MonkeyClock : public BoardClock {
public:
    int64_t nowUs() override { return m_now; }
    void waitUntilUs(int64_t timeUs) override { m_now = std::max(m_now, timeUs); }

private:
    int64_t m_now = 0;
};

// A chooser whose operator answers by a callback: a path confirms it, nullopt closes the chooser.
class AnsweringChooser : public VideoConfFileDialog {
public:
    std::function<std::optional<QString>()> answer;
    void ShowModal() override
    {
        if (const std::optional<QString> path = answer())
            m_path = *path;
    }
    QString strVideoConfFilePath() const override { return m_path; }
    void strVideoConfFilePath(const QString& path) override { m_path = path; }

private:
    QString m_path;
};

// A save dialog whose operator answers by a callback: a path for OK, empty for Cancel.
class AnsweringSaveDialog : public ImageSaveDialog {
public:
    std::function<QString()> answer;
    void strDefaultExtension(const QString&) override { }
    void strPattern(const QString&) override { }
    void ShowModal() override { m_path = answer(); }
    QString strFilePath() const override { return m_path; }

private:
    QString m_path;
};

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
    int messagesShown() const { return static_cast<int>(m_messages.shown.size()); }
    // Failures that reached the top-level report while a file asked operations to fail.
    int injectedReports() const { return m_injectedReports; }

private:
    MainWindowServices services();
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
    MonkeyClock m_clock;
    SimulatedBoard m_board { m_clock };
    std::array<ImageBuffer, 4> m_images;
    FileWriter m_writer;
    int64_t m_nowNs = 0;
    Stopwatch m_stopwatch { [this] { return m_nowNs += 1'250'000; } };
    RecordingMessageBox m_messages;
    FakeSleeper m_sleeper;
    AnsweringChooser m_chooser;
    AnsweringSaveDialog m_saveDialog;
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
