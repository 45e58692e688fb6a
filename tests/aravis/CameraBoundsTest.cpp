// Grabs and Close keep their time bounds whatever the loopback camera does: it freezes at the
// software trigger, in the middle of a frame, or just before Close.
#include "CameraBoard.h"
#include "CameraError.h"
#include "CameraFreezer.h"
#include "CameraTestSupport.h"

#include <gtest/gtest.h>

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
        m_board.setReasonSink([this](const QString& reason) { m_reasons << reason; });
        m_board.ConfFilePath(m_folder.write(cameraIni({ LoopbackCamera::kAddress },
            "[power_on]\nexposure_us=10000\n[timing]\ngrab_margin_us=300000\n")));
        m_board.Open();
        ASSERT_EQ(errorCode(), 0) << m_reasons.join('\n').toStdString();
        m_images.bind(m_board);
    }
    void TearDown() override { CameraFreezer::thaw(); }

    int32_t errorCode()
    {
        int32_t code = -1;
        m_board.GetErrorCode(code);
        return code;
    }
    // The grab's code and how long it took.
    std::pair<int32_t, double> timedGrab()
    {
        const double ms = millisecondsOf([&] { m_board.Grab(); });
        return { errorCode(), ms };
    }
    std::string reasons() const { return m_reasons.join('\n').toStdString(); }

    LoopbackCamera m_camera;
    IniFolder m_folder;
    CameraBoard m_board;
    BoundImages m_images;
    QStringList m_reasons;
};

// Catches the software trigger's register write waiting out Aravis' retries (2.5 s) on the
// calling thread: the grab ends at its bound, the camera is taken as lost, and neither the next
// grab nor Close waits for it.
TEST_F(FrozenCamera, AtTheSoftwareTriggerTheGrabEndsAtItsBound)
{
    m_board.SetTriggerMode(1);
    ASSERT_EQ(timedGrab().first, 0) << reasons();
    CameraFreezer::freeze();
    const auto [code, ms] = timedGrab();
    EXPECT_EQ(code, CameraError::CameraLost) << reasons();
    EXPECT_LT(ms, kGrabBoundMs + kSlackMs);
    EXPECT_TRUE(m_board.lastReason().contains("software trigger")) << reasons();
    const auto [again, againMs] = timedGrab();
    EXPECT_EQ(again, CameraError::CameraLost);
    EXPECT_LT(againMs, kGrabBoundMs + kSlackMs);
    EXPECT_LT(millisecondsOf([&] { m_board.Close(); }), kSlackMs);
}

// Catches a broken frame that leaves the camera counted as answering, so that Close waits for
// the frozen camera's retries (12 s): the grab reports 222 naming the frame's state, within its
// bound, and Close returns at once.
TEST_F(FrozenCamera, MidFrameTheGrabReportsTheBrokenFrameAndCloseDoesNotWait)
{
    ASSERT_EQ(timedGrab().first, 0) << reasons();
    CameraFreezer::freeze(CameraFreezer::At::MidFrame);
    const auto [code, ms] = timedGrab();
    EXPECT_EQ(code, CameraError::BadFrame) << reasons();
    EXPECT_LT(ms, kGrabBoundMs + kSlackMs);
    EXPECT_TRUE(m_board.lastReason().contains("broken frames")) << reasons();
    EXPECT_TRUE(CameraFreezer::frozen());
    EXPECT_LT(millisecondsOf([&] { m_board.Close(); }), kSlackMs);
}

// Catches Close waiting for the answers of a camera that froze after its last good grab.
TEST_F(FrozenCamera, BeforeCloseTheCloseStaysWithinItsBound)
{
    ASSERT_EQ(timedGrab().first, 0) << reasons();
    CameraFreezer::freeze();
    EXPECT_LT(millisecondsOf([&] { m_board.Close(); }), GenICamCamera::kReleaseBoundUs / 1000.0 + kSlackMs);
}

// Catches a setting that waits for a frozen camera's retries on the operator's thread: it gives
// up at the command bound and the next grab reports the camera lost.
TEST_F(FrozenCamera, AtASettingTheSettingGivesUpAndTheGrabReportsTheLoss)
{
    m_board.SetTriggerMode(1);
    CameraFreezer::freeze();
    EXPECT_LT(millisecondsOf([&] { m_board.SetExposure(20000); }),
        GenICamCamera::kCommandBoundUs / 1000.0 + kSlackMs);
    const auto [code, ms] = timedGrab();
    EXPECT_EQ(code, CameraError::CameraLost) << reasons();
    EXPECT_LT(ms, kSlackMs);
}

// Catches a camera that answers again after a stall being reported lost on every later grab until
// the configuration is chosen again: the grab after the stall opens it again within its bound,
// with the settings in force, including one changed while it was away.
TEST_F(FrozenCamera, AfterAStallTheNextGrabOpensTheCameraAgain)
{
    m_board.SetTriggerMode(1);
    ASSERT_EQ(timedGrab().first, 0) << reasons();
    CameraFreezer::freeze();
    ASSERT_EQ(timedGrab().first, CameraError::CameraLost) << reasons();
    CameraFreezer::thaw();
    m_board.SetExposure(20000);
    const auto [code, ms] = timedGrab();
    EXPECT_EQ(code, 0) << reasons();
    EXPECT_LT(ms, kGrabBoundMs + 20.0 + kSlackMs);
    EXPECT_EQ(m_camera.exposureRegister(), 20000u);
    EXPECT_EQ(timedGrab().first, 0) << reasons();
}

// Catches a camera taken off the network and put back that stays lost: while it is away every
// grab reports 221 within its bound, and once it is back the grabs work again.
TEST_F(FrozenCamera, GoneAndBackTheGrabsWorkAgain)
{
    ASSERT_EQ(timedGrab().first, 0) << reasons();
    m_camera.stop();
    int32_t code = 0;
    for (int round = 0; round < 3 && code == 0; ++round)
        code = timedGrab().first; // a frame on its way may still arrive
    EXPECT_NE(code, 0);
    const auto [away, awayMs] = timedGrab();
    EXPECT_EQ(away, CameraError::CameraLost) << reasons();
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
    EXPECT_EQ(code, 0) << reasons();
    EXPECT_EQ(timedGrab().first, 0) << reasons();
}

} // namespace
