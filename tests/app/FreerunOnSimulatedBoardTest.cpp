#include "CaptureRig.h"
#include "CaptureSettings.h"
#include "DisplayWidget.h"
#include "GrabControl.h"
#include "ImageBuffer.h"
#include "JumpingClock.h"
#include "SimulatedBoard.h"
#include "Stopwatch.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Freerun with the real simulated board, image buffers, displays and stopwatch: ticks bring new
// frames to the displays until the board's injected grab fault halts freerun with the message.
class FreerunOnSimulatedBoard : public ::testing::Test {
protected:
    FreerunOnSimulatedBoard()
        : board(clock)
        , stopwatch([this] { return m_nowNs += 2'500'000; })
        , // every reading 2.5 ms after the last
        settings(rig.state, rig.controls(), components())
        , grab(rig.state, rig.controls(), components(), rig.messageBox, [] {})
    {
        board.setReasonSink([](const QString&) {});
        QObject::connect(&rig.Timer1, &Timer::Tick, [this] { grab.Timer1_Tick(); });
        QObject::connect(&rig.cboChannel, &DropDownList::Click, [this] { settings.cboChannel_Click(); });
    }

    static std::array<std::unique_ptr<DisplayWidget>, 4> makeDisplays()
    {
        std::array<std::unique_ptr<DisplayWidget>, 4> made;
        for (auto& display : made) {
            display = std::make_unique<DisplayWidget>(ScreenMetrics {});
            display->resize(200, 150);
        }
        return made;
    }

    CaptureComponents components()
    {
        CaptureComponents bundle;
        bundle.video = &board;
        bundle.counter = &stopwatch;
        for (size_t i = 0; i < 4; ++i) {
            bundle.images[i] = &images[i];
            bundle.displays[i] = displays[i].get();
        }
        return bundle;
    }

    // Opens the board and binds the images, as a successful set-up leaves it.
    void openBoard(const QString& ini)
    {
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("board.ini"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(ini.toUtf8());
        file.close();
        board.ConfFilePath(path);
        board.Open();
        int32_t code = -1;
        board.GetErrorCode(code);
        ASSERT_EQ(code, 0) << board.lastReason().toStdString();
        for (int32_t i = 0; i < 4; ++i) {
            int32_t channel = i;
            board.SetupImage(channel, images[static_cast<size_t>(i)]);
            board.AttachImage(channel, images[static_cast<size_t>(i)]);
        }
        rig.state.blnVideoOpen = true;
        rig.state.blnBinLevelReady = true;
        rig.state.intChannelCount = 4;
    }

    // What display i paints at its top left: the image it was last given, at zoom 1.
    QImage painted(size_t i) { return displays[i]->viewport()->grab().toImage(); }

    JumpingClock clock;
    SimulatedBoard board;
    Stopwatch stopwatch;
    std::array<ImageBuffer, 4> images;
    std::array<std::unique_ptr<DisplayWidget>, 4> displays = makeDisplays();
    CaptureRig rig;
    CaptureSettings settings;
    GrabControl grab;
    QTemporaryDir dir;
    int64_t m_nowNs = 0;
};

TEST_F(FreerunOnSimulatedBoard, TicksShowNewFramesUntilTheFaultyGrabHalts)
{
    openBoard(QStringLiteral("[board]\ntype=6\npair_factor=1\nwidth=64\nheight=48\n"
                             "[timing]\nframe_period_us=0\n"
                             "[faults]\ngrab_error=77\ngrab_error_every=3\n"));
    for (const char* entry : { "CH0", "CH1", "CH2", "CH3", "CH0-1", "CH2-3" })
        rig.cboChannel.AddItem(QString::fromUtf8(entry));
    rig.cboChannel.ListIndex(4); // the pair CH0-1
    const auto blank = images[2].frame();

    grab.cmdFreerun_Click();
    ASSERT_TRUE(rig.Timer1.isTicking());

    std::shared_ptr<const ImageFrame> previous = images[0].frame();
    QImage previousPicture = painted(0);
    for (int tick = 1; tick <= 2; ++tick) {
        Q_EMIT rig.Timer1.Tick();
        const auto frame = images[0].frame();
        EXPECT_NE(frame, previous) << "tick " << tick;
        EXPECT_EQ(frame->width, 64);
        EXPECT_NE(images[1].frame()->grey, blank->grey) << "the pair's second channel is captured too";
        EXPECT_EQ(images[2].frame(), blank) << "a channel outside the pair is left alone";
        const QImage picture = painted(0);
        EXPECT_NE(picture, previousPicture) << "display 0 shows the new frame, tick " << tick;
        for (int32_t x : { 0, 17, 63 })
            EXPECT_EQ(qGray(picture.pixel(x, 10)), frame->level(x, 10)) << "x " << x << ", tick " << tick;
        EXPECT_EQ(rig.txtGrabTime.text(), QStringLiteral("2.50ms"));
        EXPECT_TRUE(rig.messageBox.shown.isEmpty());
        EXPECT_TRUE(rig.Timer1.isTicking());
        previous = frame;
        previousPicture = picture;
    }

    Q_EMIT rig.Timer1.Tick();
    ASSERT_EQ(rig.messageBox.shown.size(), 1);
    EXPECT_EQ(rig.messageBox.shown[0].text, QStringLiteral("取込エラー発生 (77)"));
    EXPECT_FALSE(rig.Timer1.isTicking());
    EXPECT_EQ(rig.cmdFreerun.text(), QStringLiteral("Stop"));
    EXPECT_EQ(rig.state.intFreerun, 1);
}

// A source that drops out stops freerun with its message, as every grab error does; once the
// source is back, Freerun runs again on the same board, without choosing the configuration again.
TEST_F(FreerunOnSimulatedBoard, AfterALostSourceFreerunRunsAgainWithoutReselection)
{
    openBoard(QStringLiteral("[board]\ntype=6\nwidth=64\nheight=48\n[timing]\nframe_period_us=0\n"
                             "[faults]\nsource_lost_after=2\nsource_lost_for=2\n"));
    rig.cboChannel.AddItem(QStringLiteral("CH0"));
    rig.cboChannel.ListIndex(0);
    grab.cmdFreerun_Click();
    Q_EMIT rig.Timer1.Tick();
    Q_EMIT rig.Timer1.Tick();
    ASSERT_TRUE(rig.messageBox.shown.isEmpty());
    // Grabs 3 and 4 find the source away: each restart of Freerun stops at its first tick.
    for (int restart = 0; restart < 2; ++restart) {
        Q_EMIT rig.Timer1.Tick();
        ASSERT_EQ(rig.messageBox.shown.size(), 1) << "restart " << restart;
        EXPECT_EQ(rig.messageBox.shown[0].text, QStringLiteral("取込エラー発生 (291)"));
        EXPECT_FALSE(rig.Timer1.isTicking());
        rig.messageBox.shown.clear();
        grab.cmdFreerun_Click(); // Stop, as the button says after the error
        grab.cmdFreerun_Click(); // Freerun again
        ASSERT_TRUE(rig.Timer1.isTicking());
    }
    std::shared_ptr<const ImageFrame> previous = images[0].frame();
    for (int tick = 0; tick < 3; ++tick) {
        Q_EMIT rig.Timer1.Tick();
        EXPECT_TRUE(rig.messageBox.shown.isEmpty()) << "tick " << tick;
        EXPECT_NE(images[0].frame(), previous) << "tick " << tick;
        previous = images[0].frame();
    }
    EXPECT_TRUE(rig.Timer1.isTicking());
}

} // namespace
