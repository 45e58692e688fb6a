// The real window on the GStreamer board, reselected while the process is out of file
// descriptors: the Open fails with its message and the reason in words, and the window goes on:
// a reselection with descriptors back grabs, and the window closes.
#include "FakeSleeper.h"
#include "FileWriter.h"
#include "GstBoard.h"
#include "GstError.h"
#include "ImageBuffer.h"
#include "MainWindowServicesBuilder.h"
#include "RecordingMessageBox.h"
#include "RecordingSaveDialog.h"
#include "ScriptedChooser.h"
#include "Stopwatch.h"
#include "frmMain.h"

#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace {

// The same ini file is chosen all three times, so the descriptor limit is what differs between the
// reselection that fails and the one that succeeds.
TEST(WindowOnGStreamerBoard, ReselectionOutOfDescriptorsFailsAndTheWindowGoesOn)
{
    QTemporaryDir folder;
    const QString ini = folder.filePath(QStringLiteral("board.ini"));
    QFile file(ini);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[board]\nbackend=gstreamer\nwidth=64\nheight=48\n[sources]\nchannel0=videotestsrc\n"
               "channel1=videotestsrc pattern=ball\n");
    // Closing flushes QFile's buffer, so the whole ini is on disk before the window is built.
    file.close();

    // Declared before the window, these objects are destroyed after it.
    std::array<ImageBuffer, 4> images;
    GstBoard board;
    FileWriter writer;
    Stopwatch stopwatch;
    RecordingMessageBox messageBox;
    FakeSleeper sleeper;
    ScriptedChooser chooser;
    RecordingSaveDialog saveDialog;
    chooser.answers.append(ini);
    auto window = std::make_unique<frmMain>(MainWindowServicesBuilder(board, images)
                                                .imaging(writer, stopwatch)
                                                .operatorFacing(messageBox, sleeper, chooser, saveDialog)
                                                .build());
    ASSERT_TRUE(messageBox.shown.isEmpty()) << messageBox.shown.value(0).detail.toStdString();
    ASSERT_TRUE(window->state().blnVideoOpen);

    rlimit limit {};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &limit), 0);
    // Only the soft limit is lowered; the hard limit stays as it was, so an unprivileged process
    // may raise the soft one again.
    rlimit tight = limit;
    // Each entry is one open descriptor, including the one that lists the folder; QDir::System
    // keeps links to sockets and pipes in the count. 40 entries give a limit of 48, so new
    // descriptors must be numbered below 48, while those already open stay usable.
    tight.rlim_cur
        = static_cast<rlim_t>(QDir(QStringLiteral("/proc/self/fd"))
                                  .entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System)
                                  .size()
            + 8);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &tight), 0);
    chooser.answers.append(ini);
    window->SetupVideoDevice();
    // Restored before the checks, since a failed ASSERT returns at once and would leave later
    // tests in this process short of descriptors.
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &limit), 0);
    ASSERT_EQ(messageBox.shown.size(), 1);
    EXPECT_EQ(messageBox.shown[0].text,
        QStringLiteral("ビデオデバイスのオープンに失敗しました｡ (%1)").arg(GstError::SourceNotStarted));
    EXPECT_TRUE(messageBox.shown[0].detail.contains(QLatin1String("file descriptors left")))
        << messageBox.shown[0].detail.toStdString();
    // The video opened at construction does not survive the failed reselection.
    EXPECT_FALSE(window->state().blnVideoOpen);

    // Emptied so that the checks below see only messages from here on.
    messageBox.shown.clear();
    chooser.answers.append(ini);
    window->SetupVideoDevice();
    EXPECT_TRUE(messageBox.shown.isEmpty()) << messageBox.shown.value(0).detail.toStdString();
    ASSERT_TRUE(window->state().blnVideoOpen);
    window->controls().cmdGrab->click();
    EXPECT_TRUE(messageBox.shown.isEmpty()) << messageBox.shown.value(0).detail.toStdString();
    EXPECT_TRUE(window->close());
}

} // namespace
