// Grabs and Close keep their time bounds whatever the loopback camera does: it freezes at the
// software trigger, in the middle of a frame, or just before Close.
#include "BoardRig.h"
#include "CameraBoard.h"
#include "CameraError.h"
#include "CameraFreezer.h"
#include "CameraTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <tuple>

namespace {

// Generous: the test catches a grab held for Aravis' retries (seconds), not a loaded machine.
constexpr double kSlackMs = 1000.0;
constexpr double kExposureMs = 10.0;
constexpr double kMarginMs = 300.0;
constexpr double kGrabBoundMs = kExposureMs + kMarginMs;

class FrozenCamera : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_camera.running()) << "the fake camera could not take the loopback interface";
        ASSERT_EQ(m_rig.open(cameraIni({ LoopbackCamera::kAddress },
                      "[power_on]\nexposure_us=10000\n[timing]\ngrab_margin_us=300000\n")),
            0)
            << m_rig.said();
        m_rig.bindAll();
    }
    void TearDown() override { CameraFreezer::thaw(); }

    // The grab's code and how long it took.
    std::pair<int32_t, double> timedGrab()
    {
        const double ms = millisecondsOf([&] { m_rig.board.Grab(); });
        return { m_rig.errorCode(), ms };
    }

    // Before the rig, so that the board closes while the camera is still served.
    LoopbackCamera m_camera;
    BoardRig m_rig { std::make_unique<CameraBoard>() };
};

// Catches the software trigger's register write waiting out Aravis' retries (2.5 s) on the
// calling thread: the grab ends at its bound, the camera is taken as lost, and neither the next
// grab nor Close waits for it.
TEST_F(FrozenCamera, AtTheSoftwareTriggerTheGrabEndsAtItsBound)
{
    m_rig.board.SetTriggerMode(1);
    ASSERT_EQ(timedGrab().first, 0) << m_rig.said();
    CameraFreezer::freeze();
    const auto [code, ms] = timedGrab();
    EXPECT_EQ(code, CameraError::CameraLost) << m_rig.said();
    EXPECT_LT(ms, kGrabBoundMs + kSlackMs);
    EXPECT_TRUE(m_rig.board.lastReason().contains("software trigger")) << m_rig.said();
    const auto [again, againMs] = timedGrab();
    EXPECT_EQ(again, CameraError::CameraLost);
    EXPECT_LT(againMs, kGrabBoundMs + kSlackMs);
    EXPECT_LT(millisecondsOf([&] { m_rig.board.Close(); }), kSlackMs);
}

// Catches a broken frame that leaves the camera counted as answering, so that Close waits for
// the frozen camera's retries (12 s): the grab reports 222 naming the frame's state, within its
// bound, and Close returns at once.
TEST_F(FrozenCamera, MidFrameTheGrabReportsTheBrokenFrameAndCloseDoesNotWait)
{
    ASSERT_EQ(timedGrab().first, 0) << m_rig.said();
    CameraFreezer::freeze(CameraFreezer::At::MidFrame);
    // The camera streams on its own: it freezes in its next frame, and a frame it finished before
    // that may still be the next grab's.
    ASSERT_TRUE(CameraFreezer::waitUntilFrozen(5000));
    auto [code, ms] = timedGrab();
    if (code == 0)
        std::tie(code, ms) = timedGrab();
    EXPECT_EQ(code, CameraError::BadFrame) << m_rig.said();
    EXPECT_LT(ms, kGrabBoundMs + kSlackMs);
    EXPECT_TRUE(m_rig.board.lastReason().contains("broken frames")) << m_rig.said();
    EXPECT_TRUE(CameraFreezer::frozen());
    EXPECT_LT(millisecondsOf([&] { m_rig.board.Close(); }), kSlackMs);
}

// Catches Close waiting for the answers of a camera that froze after its last good grab.
TEST_F(FrozenCamera, BeforeCloseTheCloseStaysWithinItsBound)
{
    ASSERT_EQ(timedGrab().first, 0) << m_rig.said();
    CameraFreezer::freeze();
    EXPECT_LT(
        millisecondsOf([&] { m_rig.board.Close(); }), GenICamCamera::kReleaseBoundUs / 1000.0 + kSlackMs);
}

// Catches a setting that waits for a frozen camera's retries on the operator's thread: it gives
// up at the command bound and the next grab reports the camera lost.
TEST_F(FrozenCamera, AtASettingTheSettingGivesUpAndTheGrabReportsTheLoss)
{
    m_rig.board.SetTriggerMode(1);
    CameraFreezer::freeze();
    EXPECT_LT(millisecondsOf([&] { m_rig.board.SetExposure(20000); }),
        GenICamCamera::kCommandBoundUs / 1000.0 + kSlackMs);
    const auto [code, ms] = timedGrab();
    EXPECT_EQ(code, CameraError::CameraLost) << m_rig.said();
    EXPECT_LT(ms, kSlackMs);
}

// Catches a camera that answers again after a stall being reported lost on every later grab until
// the configuration is chosen again: the grabs after the stall open it again, each within its
// bound, with the settings in force, including one changed while it was away. (An attempt to open
// it begun while it was frozen may still be waiting for Aravis on a loaded machine, so the first
// grab may find it still being opened.)
TEST_F(FrozenCamera, AfterAStallTheNextGrabOpensTheCameraAgain)
{
    // A grab that opens the camera again takes its time from the grab's bound: a margin with room
    // for that on a loaded machine.
    constexpr double kReopenBoundMs = 20.0 + 2000.0;
    ASSERT_EQ(m_rig.open(cameraIni({ LoopbackCamera::kAddress },
                  "[power_on]\nexposure_us=10000\n[timing]\ngrab_margin_us=2000000\n")),
        0)
        << m_rig.said();
    m_rig.bindAll();
    m_rig.board.SetTriggerMode(1);
    ASSERT_EQ(timedGrab().first, 0) << m_rig.said();
    CameraFreezer::freeze();
    ASSERT_EQ(timedGrab().first, CameraError::CameraLost) << m_rig.said();
    CameraFreezer::thaw();
    m_rig.board.SetExposure(20000);
    const gint64 thawedAt = g_get_monotonic_time();
    int32_t code = 0;
    do {
        const auto [grabbed, ms] = timedGrab();
        code = grabbed;
        EXPECT_LT(ms, kReopenBoundMs + kSlackMs);
    } while (code == CameraError::CameraLost && g_get_monotonic_time() - thawedAt < 10000000);
    EXPECT_EQ(code, 0) << m_rig.said();
    EXPECT_EQ(m_camera.exposureRegister(), 20000u);
    EXPECT_EQ(timedGrab().first, 0) << m_rig.said();
}

// Catches a camera taken off the network and put back that stays lost: while it is away every
// grab reports 221 within its bound, and once it is back the grabs work again.
TEST_F(FrozenCamera, GoneAndBackTheGrabsWorkAgain)
{
    ASSERT_EQ(timedGrab().first, 0) << m_rig.said();
    m_camera.stop();
    int32_t code = 0;
    for (int round = 0; round < 3 && code == 0; ++round)
        code = timedGrab().first; // a frame on its way may still arrive
    EXPECT_NE(code, 0);
    const auto [away, awayMs] = timedGrab();
    EXPECT_EQ(away, CameraError::CameraLost) << m_rig.said();
    EXPECT_LT(awayMs, kGrabBoundMs + kSlackMs);
    m_camera.start();
    ASSERT_TRUE(m_camera.running());
    // An attempt begun while the camera was away still waits for Aravis' retries (2.5 s) before
    // the next one finds it; each grab meanwhile ends at its bound.
    const gint64 backAt = g_get_monotonic_time();
    do {
        const auto [back, backMs] = timedGrab();
        code = back;
        EXPECT_LT(backMs, kGrabBoundMs + kSlackMs);
    } while (code != 0 && g_get_monotonic_time() - backAt < 10000000);
    EXPECT_EQ(code, 0) << m_rig.said();
    EXPECT_EQ(timedGrab().first, 0) << m_rig.said();
}

} // namespace
