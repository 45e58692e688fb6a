// The camera board against Aravis' GigE Vision fake camera on the loopback interface.
#include "BoardError.h"
#include "BoardRig.h"
#include "CameraBoard.h"
#include "CameraError.h"
#include "CameraFreezer.h"
#include "CameraTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class LoopbackCameraBoard : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_camera.running()) << "the fake camera could not take the loopback interface";
    }
    void TearDown() override { CameraFreezer::thaw(); }

    int32_t open(const QByteArray& extra = {})
    {
        return m_rig.open(cameraIni({ LoopbackCamera::kAddress }, kTiming + extra));
    }

    // Short trigger timeouts keep the failing grabs quick; the margin leaves room for a loaded machine.
    static constexpr const char* kTiming = "[timing]\ngrab_margin_us=1500000\ntrigger_timeout_us=100000\n";

    // Before the rig, so that the board closes while the camera is still served.
    LoopbackCamera m_camera;
    BoardRig m_rig { std::make_unique<CameraBoard>() };
};

// Catches a board that reports the wrong type or size, or ignores the power-on exposure.
TEST_F(LoopbackCameraBoard, OpensAsATwoChannelBoardWithTheCamerasSizeAndExposure)
{
    ASSERT_EQ(open("[power_on]\nexposure_us=20000\n"), 0) << m_rig.said();
    int32_t type = 0, pairs = 0, exposure = 0;
    m_rig.board.GetBoardType(type);
    m_rig.board.GetPairFactor(pairs);
    m_rig.board.GetExposure(exposure);
    EXPECT_EQ(type, 7);
    EXPECT_EQ(pairs, 1);
    EXPECT_EQ(exposure, 20000);
    EXPECT_EQ(m_camera.exposureRegister(), 20000u);
    m_rig.bindAll();
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(m_rig.frame(i)->width, 512) << "channel " << i;
        EXPECT_EQ(m_rig.frame(i)->height, 512) << "channel " << i;
    }
}

struct TriggerCase {
    const char* fault;
    int32_t mode;
    int32_t code;
};

class LoopbackTriggerModes : public LoopbackCameraBoard,
                             public ::testing::WithParamInterface<TriggerCase> { };

// Free running takes the next frame, the software trigger fires one, and an external line that
// never pulses gives the trigger timeout instead of a hang, leaving the image as it was.
TEST_P(LoopbackTriggerModes, GrabGivesTheModesOutcome)
{
    const TriggerCase& c = GetParam();
    ASSERT_EQ(open(), 0);
    m_rig.bindAll();
    m_rig.board.SetTriggerMode(c.mode);
    const auto before = m_rig.frame(0);
    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(m_rig.grab(), c.code) << c.fault << ", grab " << round << ": " << m_rig.said();
        const auto after = m_rig.frame(0);
        if (c.code != 0) {
            EXPECT_EQ(after, before) << c.fault;
            continue;
        }
        EXPECT_NE(after, before) << c.fault;
        EXPECT_EQ(after->width, 512);
        EXPECT_FALSE(allZero(after->grey)) << c.fault << ": the frame is black";
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, LoopbackTriggerModes,
    ::testing::Values(TriggerCase { "free running", 0, 0 }, TriggerCase { "software trigger", 1, 0 },
        TriggerCase { "external line without pulses", 2, BoardError::TriggerTimeout }),
    FaultName());

// Catches a frame begun before the trigger mode changed reaching the first grab after it: the
// frame is cut off on its way, and the external line's grab must report the line's silence, not
// the old frame (complete, or failed for its lost packets).
TEST_F(LoopbackCameraBoard, AFrameOnItsWayWhenTheModeChangesIsNotTheTriggeredGrabs)
{
    ASSERT_EQ(open(), 0);
    m_rig.bindAll();
    ASSERT_EQ(m_rig.grab(), 0) << m_rig.said();
    const auto before = m_rig.frame(0);
    CameraFreezer::cutStream();
    ASSERT_TRUE(CameraFreezer::waitForCut(5000)) << "the camera sent no frame";
    m_rig.board.SetTriggerMode(2);
    EXPECT_EQ(m_rig.grab(), BoardError::TriggerTimeout) << m_rig.said();
    EXPECT_EQ(m_rig.frame(0), before);
}

// Catches an exposure that stays in the board instead of reaching the camera's feature.
TEST_F(LoopbackCameraBoard, ExposureChangeReachesTheCamera)
{
    ASSERT_EQ(open(), 0);
    m_rig.bindAll();
    m_rig.board.SetTriggerMode(1);
    m_rig.board.SetExposure(40000);
    int32_t exposure = 0;
    m_rig.board.GetExposure(exposure);
    EXPECT_EQ(exposure, 40000);
    EXPECT_EQ(m_camera.exposureRegister(), 40000u);
    EXPECT_EQ(m_rig.grab(), 0);
}

// A value the camera refuses is reported by the next grab, once, and the old value stays.
TEST_F(LoopbackCameraBoard, RefusedExposureBecomesTheNextGrabsCode)
{
    ASSERT_EQ(open("[power_on]\nexposure_us=10000\n"), 0);
    m_rig.bindAll();
    m_rig.board.SetExposure(5); // the fake camera's exposure starts at 10 us
    int32_t exposure = 0;
    m_rig.board.GetExposure(exposure);
    EXPECT_EQ(exposure, 10000);
    EXPECT_EQ(m_camera.exposureRegister(), 10000u);
    EXPECT_EQ(m_rig.grab(), CameraError::SettingRefused);
    EXPECT_EQ(m_rig.grab(), 0);
}

// Catches a hang or crash when the camera leaves the network between two grabs of a freerun.
TEST_F(LoopbackCameraBoard, SurvivesTheCameraStoppedMidFreerun)
{
    ASSERT_EQ(open(), 0);
    m_rig.bindAll();
    ASSERT_EQ(m_rig.grab(), 0);
    ASSERT_EQ(m_rig.grab(), 0);
    m_camera.stop();
    // A frame already on its way may still arrive; the grabs after it must fail without a hang.
    int32_t code = 0;
    for (int round = 0; round < 3 && code == 0; ++round)
        code = m_rig.grab();
    EXPECT_TRUE(code == CameraError::FrameTimeout || code == CameraError::CameraLost) << code;
    const auto last = m_rig.frame(0);
    code = m_rig.grab();
    EXPECT_TRUE(code == CameraError::FrameTimeout || code == CameraError::CameraLost) << code;
    EXPECT_EQ(m_rig.frame(0), last);
    // A setting sent to the silent camera is reported as the camera's loss by the next grab.
    m_rig.board.SetExposure(20000);
    EXPECT_EQ(m_rig.grab(), CameraError::CameraLost);
    m_rig.board.Close();
    m_rig.board.Open();
    EXPECT_EQ(m_rig.errorCode(), CameraError::CameraNotFound);
    EXPECT_FALSE(m_rig.board.isOpen());
}

} // namespace
