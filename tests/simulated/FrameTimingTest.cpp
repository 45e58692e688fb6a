#include "BoardError.h"
#include "FrameClock.h"
#include "SimulatedRig.h"

#include <gtest/gtest.h>

namespace {

struct TimingCase {
    const char* name;
    const char* timing; // the [timing] section
    int32_t trigger;
    int64_t startAfterOpenUs; // when the grab comes, after Open
    int64_t waitUs;
    int32_t code;
};

// Catches grabs that skip or double the wait, external grabs that wait unboundedly or report a
// timeout as success, and frame period 0 still waiting in any mode.
const TimingCase kTimings[] = {
    { "NormalWaitsForNextFrame", "frame_period_us=33333", 0, 0, 33333, 0 },
    { "NormalMidFrame", "frame_period_us=33333", 0, 10000, 23333, 0 },
    { "NormalOnFrameEdgeTakesTheNext", "frame_period_us=33333", 0, 33333, 33333, 0 },
    { "InternalTakesTheExposure", "frame_period_us=33333", 1, 12345, 10000, 0 },
    { "ExternalWaitsForTriggerThenExposure", "trigger_period_us=100000", 2, 30000, 70000 + 10000, 0 },
    { "ExternalWithoutTriggerTimesOut", "trigger_period_us=0\ntrigger_timeout_us=250000", 2, 0, 250000,
        BoardError::TriggerTimeout },
    { "ExternalTriggerTooRareTimesOut", "trigger_period_us=2000000\ntrigger_timeout_us=1000000", 2, 0,
        1000000, BoardError::TriggerTimeout },
    { "ExternalZeroTimeoutFailsAtOnce", "trigger_timeout_us=0", 2, 0, 0, BoardError::TriggerTimeout },
    { "PeriodZeroNormal", "frame_period_us=0", 0, 5, 0, 0 },
    { "PeriodZeroInternal", "frame_period_us=0", 1, 5, 0, 0 },
    { "PeriodZeroExternal", "frame_period_us=0", 2, 5, 0, 0 },
};

class GrabTiming : public ::testing::TestWithParam<TimingCase> { };

TEST_P(GrabTiming, GrabWaitsAsTheCameraDoes)
{
    const TimingCase& c = GetParam();
    SimulatedRig rig;
    ASSERT_EQ(rig.open(QByteArray("[board]\nwidth=8\nheight=8\n[timing]\n") + c.timing + "\n"), 0);
    rig.bindAll();
    rig.board.SetTriggerMode(c.trigger);
    rig.clock.now += c.startAfterOpenUs;
    rig.clock.waits.clear();
    const auto before = rig.frames();
    EXPECT_EQ(rig.grab(), c.code);
    ASSERT_EQ(rig.clock.waits.size(), 1u);
    EXPECT_EQ(rig.clock.waits[0], c.waitUs);
    EXPECT_EQ(rig.frames()[0] != before[0], c.code == 0);
    // A frame is stamped when it is ready, after the wait, not when the grab began.
    if (c.code == 0) {
        EXPECT_EQ(rig.frames()[0]->captureTimeUs, rig.clock.now);
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, GrabTiming, ::testing::ValuesIn(kTimings),
    [](const auto& row) { return std::string(row.param.name); });

// Back-to-back grabs in normal mode run at the frame rate: one frame period each.
TEST(GrabTimingSequence, NormalGrabsFollowTheVideoClock)
{
    SimulatedRig rig;
    ASSERT_EQ(rig.open("[board]\nwidth=8\nheight=8\n"), 0);
    rig.bindAll();
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(rig.grab(), 0);
    EXPECT_EQ(rig.clock.waits, (std::vector<int64_t> { 33333, 33333, 33333 }));
}

// A grab that is refused before capture never waits.
TEST(GrabTimingSequence, RefusedGrabsDoNotWait)
{
    SimulatedRig rig;
    EXPECT_EQ(rig.grab(), BoardError::NotOpen);
    ASSERT_EQ(rig.open("[board]\nwidth=8\nheight=8\n"), 0);
    EXPECT_EQ(rig.grab(), BoardError::NoBoundImage);
    EXPECT_TRUE(rig.clock.waits.empty());
}

// The real clock's default board opens and grabs with period 0 without blocking.
TEST(GrabTimingSequence, DefaultConstructedBoardUsesTheRealClock)
{
    ConfigFolder folder;
    SimulatedBoard board;
    board.setReasonSink([](const QString&) {});
    board.ConfFilePath(folder.write("b.ini", "[board]\nwidth=8\nheight=8\n[timing]\nframe_period_us=0\n"));
    board.Open();
    ImageBuffer image;
    int32_t channel = 0;
    board.AttachImage(channel, image);
    board.Grab();
    int32_t code = -1;
    board.GetErrorCode(code);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(image.ImageWidth(), 8);
}

} // namespace
