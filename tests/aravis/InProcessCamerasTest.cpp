// The camera board with several of Aravis' in-process fake cameras at once.
#include "Binarizer.h"
#include "BoardError.h"
#include "BoardRig.h"
#include "CameraBoard.h"
#include "CameraError.h"
#include "CameraTestSupport.h"
#include "ConfigFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

class InProcessCameras : public ::testing::Test {
protected:
    int32_t open(const QStringList& cameras, const QByteArray& extra = {})
    {
        return m_rig.open(cameraIni(cameras, extra));
    }
    int32_t boardType()
    {
        int32_t type = -1;
        m_rig.board.GetBoardType(type);
        return type;
    }

    BoardRig m_rig { std::make_unique<CameraBoard>(inProcessOpener()) };
};

struct TypeCase {
    const char* fault;
    QStringList cameras;
    int32_t type;
};

class BoardTypes : public InProcessCameras, public ::testing::WithParamInterface<TypeCase> { };

// The number and place of the cameras decide the board type the application checks.
TEST_P(BoardTypes, FollowTheChannelsThatNameCameras)
{
    ASSERT_EQ(open(GetParam().cameras), 0) << m_rig.said();
    EXPECT_EQ(boardType(), GetParam().type) << GetParam().fault;
}

INSTANTIATE_TEST_SUITE_P(Cameras, BoardTypes,
    ::testing::Values(TypeCase { "one camera is a two-channel board", { "fake:A" }, 7 },
        TypeCase { "two cameras make a two-channel board", { "fake:A", "fake:B" }, 7 },
        TypeCase { "a camera on channel 2 needs the four-channel board", { "fake:A", "", "fake:C" }, 6 },
        TypeCase { "three cameras make a four-channel board", { "fake:A", "fake:B", "fake:C" }, 6 },
        TypeCase { "four cameras make a four-channel board", { "fake:A", "fake:B", "fake:C", "fake:D" }, 6 }),
    FaultName());

// Catches a channel shown under another channel's camera, or a cameraless channel shown as a
// camera, in what the board says each channel shows; a closed board shows nothing.
TEST_F(InProcessCameras, ChannelSourcesNameTheirCameras)
{
    ASSERT_EQ(open({ "fake:A", "", "fake:C" }), 0) << m_rig.said();
    EXPECT_EQ(m_rig.board.channelSource(0), "camera fake:A");
    EXPECT_EQ(m_rig.board.channelSource(1), "none");
    EXPECT_EQ(m_rig.board.channelSource(2), "camera fake:C");
    EXPECT_EQ(m_rig.board.channelSource(3), "none");
    m_rig.board.Close();
    EXPECT_TRUE(m_rig.board.channelSource(0).isEmpty());
}

// Pair mode captures exactly the pair's cameras; the channel without a camera stays black and the
// other pair keeps its images.
TEST_F(InProcessCameras, PairModeCapturesThePairAndLeavesTheCameralessChannelBlack)
{
    ASSERT_EQ(open({ "fake:A", "fake:B", "fake:C" }), 0);
    m_rig.bindAll();
    const auto first = m_rig.frame(0), second = m_rig.frame(1), fourth = m_rig.frame(3);
    ASSERT_EQ(m_rig.grab(2, 2), 0) << m_rig.said();
    EXPECT_EQ(m_rig.frame(0), first);
    EXPECT_EQ(m_rig.frame(1), second);
    EXPECT_FALSE(allZero(m_rig.frame(2)->grey));
    EXPECT_EQ(m_rig.frame(3), fourth);
    EXPECT_TRUE(allZero(m_rig.frame(3)->grey));

    m_rig.board.SelectChannel(0);
    ASSERT_EQ(m_rig.grab(), 0);
    EXPECT_NE(m_rig.frame(0), first);
    EXPECT_NE(m_rig.frame(1), second);
}

// Catches a frame without its time stamp, or one on another clock than the monotonic one.
TEST_F(InProcessCameras, FramesCarryTheirArrivalOnTheMonotonicClock)
{
    ASSERT_EQ(open({ "fake:A", "fake:B" }), 0);
    m_rig.bindAll();
    m_rig.board.SetChannelMode(2);
    const int64_t before = g_get_monotonic_time();
    ASSERT_EQ(m_rig.grab(), 0);
    const int64_t after = g_get_monotonic_time();
    for (int channel : { 0, 1 }) {
        EXPECT_GE(m_rig.frame(channel)->captureTimeUs, before) << channel;
        EXPECT_LE(m_rig.frame(channel)->captureTimeUs, after) << channel;
    }
}

struct SelectionCase {
    const char* fault;
    int32_t mode, channel, code;
};

class Selections : public InProcessCameras, public ::testing::WithParamInterface<SelectionCase> { };

// Channel mode and selection are refused as on the simulated two-channel board.
TEST_P(Selections, OnATwoCameraBoard)
{
    const SelectionCase& c = GetParam();
    ASSERT_EQ(open({ "fake:A", "fake:B" }), 0);
    m_rig.bindAll();
    EXPECT_EQ(m_rig.grab(c.mode, c.channel), c.code) << c.fault;
}

INSTANTIATE_TEST_SUITE_P(Channels, Selections,
    ::testing::Values(SelectionCase { "channel 1 alone", 1, 1, 0 },
        SelectionCase { "the first pair", 2, 0, 0 },
        SelectionCase { "channel 2 is not on a two-channel board", 1, 2, BoardError::BadChannelSelection },
        SelectionCase { "the second pair is not either", 2, 2, BoardError::BadChannelSelection },
        SelectionCase { "an odd pair start", 2, 1, BoardError::BadChannelSelection }),
    FaultName());

// The in-process camera has no BlackLevel, so the offset is applied to the pixels; the binarized
// plane is cut after the offset.
TEST_F(InProcessCameras, OffsetWithoutBlackLevelShiftsThePixelsBeforeBinarizing)
{
    ASSERT_EQ(open({ "fake:A" }), 0);
    m_rig.bindAll();
    m_rig.board.SetImageType(2);
    m_rig.board.SetBinLevel(0);
    m_rig.board.SetOffset(-512);
    ASSERT_EQ(m_rig.grab(), 0);
    auto frame = m_rig.frame(0);
    EXPECT_TRUE(allZero(frame->grey));
    EXPECT_TRUE(allZero(frame->binary)) << "level 0 keeps every black pixel black";

    m_rig.board.SetOffset(511);
    ASSERT_EQ(m_rig.grab(), 0);
    frame = m_rig.frame(0);
    EXPECT_TRUE(std::all_of(frame->grey.begin(), frame->grey.end(), [](uint8_t v) { return v == 255; }));
    PlaneBytes expected(frame->binary.size());
    Binarizer::binarize(frame->grey.data(), frame->width, frame->height, 0, expected.data());
    EXPECT_EQ(frame->binary, expected);
}

// Image type 1 carries the binarized plane alone, cut from the camera's levels.
TEST_F(InProcessCameras, BinarizedTypeHasOnlyTheBitPlane)
{
    ASSERT_EQ(open({ "fake:A" }), 0);
    m_rig.bindAll();
    m_rig.board.SetImageType(1);
    m_rig.board.SetBinLevel(255);
    ASSERT_EQ(m_rig.grab(), 0);
    const auto frame = m_rig.frame(0);
    EXPECT_TRUE(frame->grey.empty());
    EXPECT_EQ(frame->binary.size(), size_t(frame->binaryStride()) * size_t(frame->height));
    EXPECT_TRUE(allZero(frame->binary)) << "nothing is above level 255";
}

struct OpenCase {
    const char* fault;
    QStringList cameras;
    int32_t code;
};

class OpenFailures : public InProcessCameras, public ::testing::WithParamInterface<OpenCase> { };

// A failed Open leaves the board closed, so that a grab reports "not open" instead of using
// the cameras that did open.
TEST_P(OpenFailures, CloseTheBoard)
{
    EXPECT_EQ(open(GetParam().cameras), GetParam().code) << GetParam().fault;
    EXPECT_FALSE(m_rig.board.isOpen());
    EXPECT_EQ(boardType(), 0);
    EXPECT_EQ(m_rig.grab(), BoardError::NotOpen);
}

INSTANTIATE_TEST_SUITE_P(Cameras, OpenFailures,
    ::testing::Values(
        OpenCase { "a camera that is not there", { "fake:A", "missing" }, CameraError::CameraNotFound },
        OpenCase { "no camera at all", {}, CameraError::NoCameraNamed },
        OpenCase { "one camera for two channels", { "fake:A", "fake:A" }, CameraError::CameraNamedTwice }),
    FaultName());

// Catches a power-on exposure the camera refuses being passed over silently.
TEST_F(InProcessCameras, PowerOnExposureTheCameraRefusesFailsTheOpen)
{
    EXPECT_EQ(open({ "fake:A" }, "[power_on]\nexposure_us=5\n"), CameraError::FeatureRefusedAtOpen);
    EXPECT_FALSE(m_rig.board.isOpen());
}

// Every call is answered on a closed board; setters there are ignored.
TEST_F(InProcessCameras, ClosedBoardAnswersEveryCall)
{
    int32_t value = -1;
    m_rig.board.GetPairFactor(value);
    EXPECT_EQ(value, 0);
    m_rig.board.SetExposure(20000);
    m_rig.board.GetExposure(value);
    EXPECT_EQ(value, 10000);
    m_rig.board.SetTriggerMode(1);
    m_rig.bindAll();
    m_rig.board.Close();
    EXPECT_EQ(m_rig.grab(), BoardError::NotOpen);
}

// A reopen releases the bindings and goes back to the file's power-on values.
TEST_F(InProcessCameras, ReopenResetsSettingsAndBindings)
{
    ASSERT_EQ(open({ "fake:A" }, "[power_on]\nexposure_us=15000\nbin_level=40\noffset=-3\n"), 0);
    m_rig.bindAll();
    m_rig.board.SetExposure(30000);
    m_rig.board.SetBinLevel(200);
    m_rig.board.SetOffset(9);
    m_rig.board.Open();
    ASSERT_EQ(m_rig.errorCode(), 0);
    int32_t exposure = 0, level = 0, offset = 0;
    m_rig.board.GetExposure(exposure);
    m_rig.board.GetBinLevel(level);
    m_rig.board.GetOffset(offset);
    EXPECT_EQ(exposure, 15000);
    EXPECT_EQ(level, 40);
    EXPECT_EQ(offset, -3);
    EXPECT_EQ(m_rig.grab(), BoardError::NoBoundImage);
}

} // namespace

namespace {

// Catches a refused setting that leaves the cameras before the refusing one with the new value:
// camera R takes exposures up to 100 ms only, so 200 ms reaches A first, R refuses, and A is set
// back; the next grab reports the refusal once and both cameras keep 20 ms.
TEST(InProcessCamerasRefusing, ASettingAppliesToAllCamerasOrToNone)
{
    ConfigFolder files;
    ArvFakeCamera* model = arv_fake_camera_new("XML");
    size_t size = 0;
    const char* description = arv_fake_camera_get_genicam_xml(model, &size);
    QByteArray xml(description, qsizetype(size));
    g_object_unref(model);
    const qsizetype feature = xml.indexOf("<Float Name=\"ExposureTimeAbs\"");
    const qsizetype max = xml.indexOf("<Max>10000000.0</Max>", feature);
    ASSERT_TRUE(feature >= 0 && max > feature);
    xml.replace(max, qsizetype(strlen("<Max>10000000.0</Max>")), "<Max>100000.0</Max>");
    const QByteArray narrow = files.write(QStringLiteral("narrow.xml"), xml).toUtf8();

    std::vector<ArvCamera*> opened;
    const GenICamCamera::Opener plain = inProcessOpener();
    BoardRig rig(std::make_unique<CameraBoard>([&](const QString& id, QString& reason) {
        arv_set_fake_camera_genicam_filename(id == QLatin1String("fake:R") ? narrow.constData() : nullptr);
        ArvCamera* camera = plain(id, reason);
        arv_set_fake_camera_genicam_filename(nullptr);
        if (camera)
            opened.push_back(ARV_CAMERA(g_object_ref(camera)));
        return camera;
    }));
    ASSERT_EQ(rig.open(cameraIni({ "fake:A", "fake:R" }, "[power_on]\nexposure_us=20000\n")), 0)
        << rig.said();
    ASSERT_EQ(opened.size(), 2u);
    rig.bindAll();
    rig.board.SetChannelMode(2);

    rig.board.SetExposure(200000);
    for (ArvCamera* camera : opened)
        EXPECT_DOUBLE_EQ(arv_camera_get_exposure_time(camera, nullptr), 20000.0);
    int32_t exposure = 0;
    rig.board.GetExposure(exposure);
    EXPECT_EQ(exposure, 20000);
    EXPECT_EQ(rig.grab(), CameraError::SettingRefused);
    EXPECT_EQ(rig.grab(), 0) << rig.said();

    rig.board.SetExposure(50000);
    for (ArvCamera* camera : opened)
        EXPECT_DOUBLE_EQ(arv_camera_get_exposure_time(camera, nullptr), 50000.0);
    rig.board.Close();
    for (ArvCamera* camera : opened)
        g_object_unref(camera);
}

} // namespace
