#include "GrabExitStatus.h"
#include "GrabRig.h"

#include <functional>
#include <gtest/gtest.h>
#include <new>
#include <optional>

namespace {

QStringList bindCalls()
{
    QStringList calls;
    for (int i = 0; i < 4; ++i)
        calls << QStringLiteral("LumoVideo1.SetupImage(%1)").arg(i)
              << QStringLiteral("LumoVideo1.AttachImage(%1)").arg(i);
    return calls;
}

const QStringList kTimedGrab { "LumoPerformanceCounter1.Start", "LumoVideo1.Grab", "LumoVideo1.GetErrorCode",
    "LumoPerformanceCounter1.GetElapsedMs" };

// Catches a step out of the application's set-up order (type check before binding, the settle
// pause, images bound by channel index), a wrongly timed span, a wrong file name, a missing Close.
TEST(GrabRun, GoldenCallOrderWithEverySettingAndSave)
{
    GrabRig rig;
    rig.counter.elapsedMs = 8.5;
    GrabOptions o = rig.options();
    o.grabs = 2;
    o.channelPosition = 5;
    o.triggerMode = 1;
    o.imageType = 2;
    o.binLevel = 200;
    o.exposureMs = 250;
    o.offset = -512;
    o.savePath = rig.savePath();

    ASSERT_EQ(rig.run(o), GrabExitStatus::Success) << rig.errText.toStdString();

    QStringList expected { "LumoVideo1.ConfFilePath=" + rig.configPath(), "LumoVideo1.Open",
        "LumoVideo1.GetErrorCode", "LumoVideo1.GetBoardType", "Sleep(350)" };
    expected << bindCalls();
    expected << "LumoVideo1.SetChannelMode(2)"
             << "LumoVideo1.SelectChannel(2)"
             << "LumoVideo1.SetTriggerMode(1)"
             << "LumoVideo1.SetImageType(2)"
             << "LumoVideo1.SetBinLevel(200)"
             << "LumoVideo1.SetExposure(250000)"
             << "LumoVideo1.SetOffset(-512)";
    expected << kTimedGrab << kTimedGrab;
    QStringList saved;
    for (int i = 0; i < 4; ++i) {
        const QString path = rig.savePath(QStringLiteral("%1_a.bmp").arg(i).toLatin1().constData());
        expected << "LumoFileAccess1.FilePath=" + path
                 << QStringLiteral("LumoFileAccess1.SaveImage(LumoImage(%1))").arg(i);
        saved << "saved " + path;
    }
    expected << "LumoVideo1.Close";
    EXPECT_EQ(rig.log.calls(), expected);
    EXPECT_EQ(rig.outLines(),
        QStringList({ "grab 1: error code 0, 8.50ms", "grab 2: error code 0, 8.50ms" }) + saved);
    EXPECT_EQ(rig.errText, QString());
}

// Both known board types are taken; a two-channel board is not refused as "not a KM3720".
TEST(GrabRun, AcceptsBoardTypesSixAndSeven)
{
    for (const int32_t type : { 6, 7 }) {
        GrabRig rig;
        rig.video.boardType = type;
        EXPECT_EQ(rig.run(rig.options()), GrabExitStatus::Success) << type;
    }
}

struct SettingCase {
    const char* name;
    std::function<void(GrabOptions&)> set;
    QStringList calls;
    int32_t boardType = 6;
};

class GrabSettings : public ::testing::TestWithParam<SettingCase> { };

// Catches a wrong channel mapping, a missing millisecond factor, and a setting sent that was not
// asked for (the board must keep its own values then).
TEST_P(GrabSettings, SendExactlyTheCallsOfTheGivenSetting)
{
    GrabRig rig;
    rig.video.boardType = GetParam().boardType;
    GrabOptions o = rig.options();
    GetParam().set(o);
    ASSERT_EQ(rig.run(o), GrabExitStatus::Success) << rig.errText.toStdString();
    const QStringList calls = rig.log.calls();
    const qsizetype from = calls.indexOf("LumoVideo1.AttachImage(3)") + 1;
    const qsizetype to = calls.indexOf("LumoPerformanceCounter1.Start");
    EXPECT_EQ(calls.mid(from, to - from), GetParam().calls);
}

INSTANTIATE_TEST_SUITE_P(Settings, GrabSettings,
    ::testing::Values(SettingCase { "None", [](GrabOptions&) {}, {} },
        SettingCase { "Channel0", [](GrabOptions& o) { o.channelPosition = 0; },
            { "LumoVideo1.SetChannelMode(1)", "LumoVideo1.SelectChannel(0)" } },
        SettingCase { "Channel1", [](GrabOptions& o) { o.channelPosition = 1; },
            { "LumoVideo1.SetChannelMode(1)", "LumoVideo1.SelectChannel(1)" } },
        SettingCase { "Channel3", [](GrabOptions& o) { o.channelPosition = 3; },
            { "LumoVideo1.SetChannelMode(1)", "LumoVideo1.SelectChannel(3)" } },
        SettingCase { "PairPosition4", [](GrabOptions& o) { o.channelPosition = 4; },
            { "LumoVideo1.SetChannelMode(2)", "LumoVideo1.SelectChannel(0)" } },
        SettingCase { "PairPosition5", [](GrabOptions& o) { o.channelPosition = 5; },
            { "LumoVideo1.SetChannelMode(2)", "LumoVideo1.SelectChannel(2)" } },
        // A two-channel board's list has its pairs right after CH1.
        SettingCase { "TwoChannelCH1", [](GrabOptions& o) { o.channelPosition = 1; },
            { "LumoVideo1.SetChannelMode(1)", "LumoVideo1.SelectChannel(1)" }, 7 },
        SettingCase { "TwoChannelPairCH0_1", [](GrabOptions& o) { o.channelPosition = 2; },
            { "LumoVideo1.SetChannelMode(2)", "LumoVideo1.SelectChannel(0)" }, 7 },
        SettingCase { "TwoChannelPairCH2_3", [](GrabOptions& o) { o.channelPosition = 3; },
            { "LumoVideo1.SetChannelMode(2)", "LumoVideo1.SelectChannel(2)" }, 7 },
        SettingCase {
            "Trigger", [](GrabOptions& o) { o.triggerMode = 2; }, { "LumoVideo1.SetTriggerMode(2)" } },
        SettingCase {
            "ImageType", [](GrabOptions& o) { o.imageType = 1; }, { "LumoVideo1.SetImageType(1)" } },
        SettingCase {
            "BinLevelZero", [](GrabOptions& o) { o.binLevel = 0; }, { "LumoVideo1.SetBinLevel(0)" } },
        SettingCase {
            "ExposureLowest", [](GrabOptions& o) { o.exposureMs = 1; }, { "LumoVideo1.SetExposure(1000)" } },
        SettingCase { "ExposureHighest", [](GrabOptions& o) { o.exposureMs = 250; },
            { "LumoVideo1.SetExposure(250000)" } },
        SettingCase { "OffsetZero", [](GrabOptions& o) { o.offset = 0; }, { "LumoVideo1.SetOffset(0)" } }),
    [](const auto& row) { return std::string(row.param.name); });

struct FailureCase {
    const char* name;
    std::function<void(GrabRig&, GrabOptions&)> arrange;
    int status;
    // A piece of the one failure line on standard error.
    QString reasonPart;
    // The last call made; nothing when no component may be touched at all.
    std::optional<QString> lastCall;
};

class GrabFailures : public ::testing::TestWithParam<FailureCase> { };

// Catches a failure reported as success or under another status, a silent or multi-line failure,
// a board left open, and a board touched before the configuration is known to exist.
TEST_P(GrabFailures, GiveTheirStatusOneLineAndLeaveTheBoardClosed)
{
    GrabRig rig;
    GrabOptions o = rig.options();
    o.savePath = rig.savePath();
    GetParam().arrange(rig, o);

    EXPECT_EQ(rig.run(o), GetParam().status);
    ASSERT_EQ(rig.errLines().size(), 1) << rig.errText.toStdString();
    EXPECT_TRUE(rig.errText.startsWith("lumograb: "));
    const QString expectedPart = QString(GetParam().reasonPart).replace("DIR", rig.folder.path());
    EXPECT_TRUE(rig.errText.contains(expectedPart)) << rig.errText.toStdString();
    if (GetParam().lastCall)
        EXPECT_EQ(rig.log.calls().value(rig.log.calls().size() - 1), *GetParam().lastCall);
    else
        EXPECT_EQ(rig.log.calls(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Failures, GrabFailures,
    ::testing::Values(
        FailureCase { "ConfigMissing", [](GrabRig&, GrabOptions& o) { o.configPath += ".gone"; },
            GrabExitStatus::ConfigMissing, "board.ini.gone\" does not exist", std::nullopt },
        // The folder of --save is checked before the board is touched, so that a run that cannot
        // save does not grab first.
        FailureCase { "SaveFolderMissing",
            [](GrabRig& r, GrabOptions& o) { o.savePath = r.folder.filePath("gone/a.bmp"); },
            GrabExitStatus::SaveFailed, "the folder \"DIR/gone\" of --save does not exist", std::nullopt },
        FailureCase { "SaveFolderIsAFile",
            [](GrabRig& r, GrabOptions& o) { o.savePath = r.configPath() + "/a.bmp"; },
            GrabExitStatus::SaveFailed, "the folder \"DIR/board.ini\" of --save is not a folder",
            std::nullopt },
        FailureCase { "ConfigIsAFolder", [](GrabRig& r, GrabOptions& o) { o.configPath = r.folder.path(); },
            GrabExitStatus::ConfigMissing, "is not a readable file", std::nullopt },
        // A board that failed to open is not closed, as in the application.
        FailureCase { "OpenErrorCodeWithTheBoardsReason",
            [](GrabRig& r, GrabOptions&) {
                r.video.openErrorCode = 104;
                r.reason = "line 3: no = sign";
            },
            GrabExitStatus::OpenFailed, "failed with error code 104: line 3: no = sign",
            "LumoVideo1.GetErrorCode" },
        FailureCase { "NegativeOpenErrorCode", [](GrabRig& r, GrabOptions&) { r.video.openErrorCode = -3; },
            GrabExitStatus::OpenFailed, "error code -3", "LumoVideo1.GetErrorCode" },
        FailureCase { "BoardTypeRefused", [](GrabRig& r, GrabOptions&) { r.video.boardType = 5; },
            GrabExitStatus::BoardRefused, "board type 5 is not a KM3720", "LumoVideo1.Close" },
        FailureCase { "GrabErrorCode",
            [](GrabRig& r, GrabOptions& o) {
                o.grabs = 3;
                r.video.grabErrorCodes = { 0, 12, 0 };
            },
            GrabExitStatus::GrabFailed, "grab 2 of 3 failed with error code 12", "LumoVideo1.Close" },
        FailureCase { "SaveFails", [](GrabRig& r, GrabOptions&) { r.writer.failAtSave = 2; },
            GrabExitStatus::SaveFailed, "saving \"DIR/2_a.bmp\" failed: Path not found (error 76)",
            "LumoVideo1.Close" },
        FailureCase { "BoardTypeReadFails",
            [](GrabRig& r, GrabOptions&) { r.video.failures.fail("GetBoardType"); },
            GrabExitStatus::ComponentFailed, "reading the board type failed: GetBoardType failed (error 51)",
            "LumoVideo1.Close" },
        FailureCase { "ChannelPositionPastTwoChannelList",
            [](GrabRig& r, GrabOptions& o) {
                r.video.boardType = 7;
                o.channelPosition = 4;
            },
            GrabExitStatus::BadArguments, "--channel 4 names no entry of a 2-channel board's channel list",
            "LumoVideo1.Close" },
        FailureCase { "SettingFails",
            [](GrabRig& r, GrabOptions& o) {
                o.triggerMode = 1;
                r.video.failures.fail("SetTriggerMode");
            },
            GrabExitStatus::ComponentFailed, "setting the trigger mode failed", "LumoVideo1.Close" },
        // Open may fail after taking the board, so it is closed all the same.
        FailureCase { "OpenThrows", [](GrabRig& r, GrabOptions&) { r.video.failures.fail("Open"); },
            GrabExitStatus::ComponentFailed, "opening the board failed: Open failed", "LumoVideo1.Close" },
        FailureCase { "StopwatchFails",
            [](GrabRig& r, GrabOptions&) { r.counter.failures.fail("GetElapsedMs"); },
            GrabExitStatus::ComponentFailed, "grab 1 failed: GetElapsedMs failed", "LumoVideo1.Close" },
        FailureCase { "CloseFailsAfterAGoodRun",
            [](GrabRig& r, GrabOptions&) { r.video.failures.fail("Close"); }, GrabExitStatus::ComponentFailed,
            "closing the board failed", "LumoVideo1.Close" },
        // The first failure is the one reported, not the Close that follows it.
        FailureCase { "CloseFailsAfterAGrabError",
            [](GrabRig& r, GrabOptions&) {
                r.video.grabErrorCode = 290;
                r.video.failures.fail("Close");
            },
            GrabExitStatus::GrabFailed, "grab 1 of 1 failed with error code 290", "LumoVideo1.Close" }),
    [](const auto& row) { return std::string(row.param.name); });

// The first grab error ends the grabbing and nothing is saved from a failed capture; the failing
// grab's line is still printed with its code.
TEST(GrabRun, GrabErrorStopsGrabbingAndSavesNothing)
{
    GrabRig rig;
    rig.counter.elapsedMs = 3.14159;
    rig.video.grabErrorCodes = { 0, -12 };
    GrabOptions o = rig.options();
    o.grabs = 5;
    o.savePath = rig.savePath();

    EXPECT_EQ(rig.run(o), GrabExitStatus::GrabFailed);
    EXPECT_EQ(
        rig.outLines(), QStringList({ "grab 1: error code 0, 3.14ms", "grab 2: error code -12, 3.14ms" }));
    EXPECT_EQ(rig.log.filtered("LumoVideo1.Grab").size(), 2);
    EXPECT_EQ(rig.log.filtered("LumoFileAccess1."), QStringList());
}

// The files written before a failing one stay reported; the later channels are not attempted.
TEST(GrabRun, SaveFailureKeepsEarlierFilesAndSkipsTheRest)
{
    GrabRig rig;
    rig.writer.failAtSave = 2;
    GrabOptions o = rig.options();
    o.savePath = rig.savePath();

    EXPECT_EQ(rig.run(o), GrabExitStatus::SaveFailed);
    EXPECT_EQ(rig.log.filtered("LumoFileAccess1.SaveImage"),
        QStringList({ "LumoFileAccess1.SaveImage(LumoImage(0))", "LumoFileAccess1.SaveImage(LumoImage(1))",
            "LumoFileAccess1.SaveImage(LumoImage(2))" }));
    EXPECT_EQ(rig.outLines().filter("saved "),
        QStringList({ "saved " + rig.savePath("0_a.bmp"), "saved " + rig.savePath("1_a.bmp") }));
}

// A device that throws something other than ComponentError.
class ExhaustedVideo : public FakeVideo {
public:
    using FakeVideo::FakeVideo;
    void Grab() override { throw std::bad_alloc(); }
};

// Catches an unforeseen exception escaping as a crash instead of a status and a line.
TEST(GrabRun, UnforeseenExceptionIsAnInternalErrorAndClosesTheBoard)
{
    GrabRig rig;
    ExhaustedVideo device(rig.log);
    EXPECT_EQ(rig.run(rig.options(), device), GrabExitStatus::InternalError);
    EXPECT_TRUE(rig.errText.startsWith("lumograb: internal error while grab 1: "))
        << rig.errText.toStdString();
    EXPECT_EQ(rig.log.calls().constLast(), "LumoVideo1.Close");
}

} // namespace
