#include "MainWindowRig.h"

#include "DropDownList.h"
#include "ScrollSlider.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

QStringList entriesOf(const DropDownList* list)
{
    QStringList entries;
    for (int i = 0; i < list->ListCount(); ++i)
        entries.append(list->List(i));
    return entries;
}

// What a run leaves in the lists, sliders and text boxes.
struct SettingsView {
    QStringList channels, triggers, imageTypes;
    int channel, trigger, imageType;
    int binLevel, exposure, offset;
    QString binLevelText, exposureText, offsetText;

    static SettingsView of(const MainWindowControls& c)
    {
        return { entriesOf(c.cboChannel), entriesOf(c.cboTrigger), entriesOf(c.cboImageType),
            c.cboChannel->ListIndex(), c.cboTrigger->ListIndex(), c.cboImageType->ListIndex(),
            c.sldBinLevel->Value(), c.sldExposure->Value(), c.sldOffset->Value(), c.txtBinLevel->text(),
            c.txtExposure->text(), c.txtOffset->text() };
    }
    bool operator==(const SettingsView&) const = default;
};

void PrintTo(const SettingsView& v, std::ostream* os)
{
    *os << v.channels.join(',').toStdString() << " @" << v.channel << " trig@" << v.trigger << " type@"
        << v.imageType << " sliders " << v.binLevel << '/' << v.exposure << '/' << v.offset << " texts '"
        << v.binLevelText.toStdString() << "' '" << v.exposureText.toStdString() << "' '"
        << v.offsetText.toStdString() << "'";
}

QStringList successCalls(const QString& path)
{
    QStringList calls = MainWindowRig::resets();
    calls << QStringLiteral("frmSelectVideoConfFile.ShowModal")
          << QStringLiteral("LumoVideo1.ConfFilePath=") + path << QStringLiteral("LumoVideo1.Open")
          << QStringLiteral("LumoVideo1.GetErrorCode") << QStringLiteral("LumoVideo1.GetBoardType")
          << QStringLiteral("Sleep(350)");
    for (int i = 0; i < 4; ++i)
        calls << QStringLiteral("LumoVideo1.SetupImage(%1)").arg(i)
              << QStringLiteral("LumoVideo1.AttachImage(%1)").arg(i);
    calls << QStringLiteral("LumoVideo1.Grab") << QStringLiteral("LumoVideo1.GetErrorCode")
          << QStringLiteral("LumoVideo1.GetPairFactor") << QStringLiteral("LumoVideo1.SetChannelMode(1)")
          << QStringLiteral("LumoVideo1.SelectChannel(0)");
    calls << MainWindowRig::showImages();
    calls << QStringLiteral("LumoVideo1.SetTriggerMode(0)") << QStringLiteral("LumoVideo1.SetImageType(0)")
          << QStringLiteral("LumoVideo1.GetBinLevel") << QStringLiteral("LumoVideo1.GetExposure")
          << QStringLiteral("LumoVideo1.GetOffset");
    calls << MainWindowRig::showImages();
    return calls;
}

} // namespace

// The whole order across chooser, device, sleep and displays, with the list clicks nested.
TEST(VideoDeviceSetup, SuccessCallOrder)
{
    MainWindowRig rig;
    rig.startReady();
    EXPECT_EQ(rig.log.calls(), successCalls(MainWindowRig::kConfPath));
    EXPECT_TRUE(rig.messageBox.shown.isEmpty());
}

TEST(VideoDeviceSetup, SuccessDeclaresReadyAndLoadsFromDevice)
{
    MainWindowRig rig;
    rig.video.binLevel = 100;
    rig.video.exposure = 2500;
    rig.video.offset = -12;
    rig.startReady();
    const MainWindowControls& c = rig.controls();
    EXPECT_TRUE(rig.state().blnVideoOpen);
    EXPECT_TRUE(rig.state().blnBinLevelReady);
    EXPECT_EQ(rig.state().strVideoConfFile, MainWindowRig::kConfPath);
    EXPECT_TRUE(c.cmdGrab->isEnabled());
    EXPECT_TRUE(c.cmdFreerun->isEnabled());
    const SettingsView expected { { "CH0", "CH1", "CH2", "CH3", "CH0-1", "CH2-3" },
        { QStringLiteral("ノーマル"), QStringLiteral("内部トリガ(SW)"), QStringLiteral("外部トリガ(Ext)") },
        { QStringLiteral("8bitグレイ"), QStringLiteral("1画素1bitで2値化"),
            QStringLiteral("グレイと２値の両方") },
        0, 0, 0, 100, 2, -12, QStringLiteral("100"), QStringLiteral(" 2.5"), QStringLiteral("-12") };
    EXPECT_EQ(SettingsView::of(c), expected);
}

// A second run must close the open device first and rebuild the lists, not append to them.
TEST(VideoDeviceSetup, ReselectionClosesThenRebuilds)
{
    MainWindowRig rig;
    rig.startReady();
    rig.video.boardType = 7;
    rig.chooser.answers.append(QStringLiteral("/conf/board2.ini"));
    rig.log.clear();
    rig.window->SetupVideoDevice();
    QStringList expected = successCalls(QStringLiteral("/conf/board2.ini"));
    expected.insert(4, QStringLiteral("LumoVideo1.Close"));
    EXPECT_EQ(rig.log.calls(), expected);
    EXPECT_EQ(entriesOf(rig.controls().cboChannel), (QStringList { "CH0", "CH1", "CH0-1" }));
}

struct FailureCase {
    const char* name;
    std::function<void(MainWindowRig&)> arrange;
    QString text; // empty: no message
    QString title;
    MessageIcon icon;
    bool closesAfterOpen;
    // The board's reason behind the message (FakeVideo gives "error N" for code N).
    QString detail = QString();
    // What the run does between the chooser and showing the images: the board's calls with the
    // message box in its place among them.
    QStringList calls = QStringList();
};

const QString kOtherConf = QStringLiteral("/conf/other.ini");

// The board calls of a failing run up to the read of Open's outcome.
QStringList openCalls()
{
    return { QStringLiteral("LumoVideo1.ConfFilePath=") + kOtherConf, QStringLiteral("LumoVideo1.Open"),
        QStringLiteral("LumoVideo1.GetErrorCode") };
}

// The same on to the read of the first grab's outcome, past an accepted board.
QStringList firstGrabCalls()
{
    QStringList calls = openCalls();
    calls << QStringLiteral("LumoVideo1.GetBoardType") << QStringLiteral("Sleep(350)");
    for (int i = 0; i < 4; ++i)
        calls << QStringLiteral("LumoVideo1.SetupImage(%1)").arg(i)
              << QStringLiteral("LumoVideo1.AttachImage(%1)").arg(i);
    calls << QStringLiteral("LumoVideo1.Grab") << QStringLiteral("LumoVideo1.GetErrorCode");
    return calls;
}

// In a case's calls: the message box showing the case's text.
const QString kMessage = QStringLiteral("MessageBox(text)");

void PrintTo(const FailureCase& failure, std::ostream* os) { *os << failure.name; }

class SetupFailure : public ::testing::TestWithParam<FailureCase> { };

// Each way out short of success, after an earlier success: the earlier device is closed first,
// the state goes back to not ready, and the lists, sliders and texts keep the earlier run's values.
TEST_P(SetupFailure, LeavesDeviceNotReadyAndSettingsUnchanged)
{
    const FailureCase& failure = GetParam();
    MainWindowRig rig;
    rig.video.boardType = 7;
    rig.video.binLevel = 77;
    rig.video.exposure = 7000;
    rig.video.offset = 33;
    rig.startReady();
    const SettingsView before = SettingsView::of(rig.controls());

    rig.video.boardType = 6;
    rig.video.binLevel = 1;
    rig.video.exposure = 1000;
    rig.video.offset = 1;
    rig.chooser.answers.append(kOtherConf);
    failure.arrange(rig);
    rig.log.clear();
    rig.window->SetupVideoDevice();

    const QStringList device = rig.log.filtered(QStringLiteral("LumoVideo1."));
    ASSERT_FALSE(device.isEmpty());
    EXPECT_EQ(device.first(), QStringLiteral("LumoVideo1.Close"));
    const bool closedAgain = device.count(QStringLiteral("LumoVideo1.Close")) == 2;
    EXPECT_EQ(closedAgain, failure.closesAfterOpen);
    if (failure.text.isEmpty()) {
        EXPECT_TRUE(rig.messageBox.shown.isEmpty());
    } else {
        ASSERT_EQ(rig.messageBox.shown.size(), 1);
        EXPECT_EQ(rig.messageBox.shown[0].text, failure.text);
        EXPECT_EQ(rig.messageBox.shown[0].title, failure.title);
        EXPECT_EQ(rig.messageBox.shown[0].icon, failure.icon);
        EXPECT_EQ(rig.messageBox.shown[0].detail, failure.detail);
    }
    EXPECT_FALSE(rig.state().blnVideoOpen);
    EXPECT_TRUE(rig.state().blnBinLevelReady);
    EXPECT_FALSE(rig.controls().cmdGrab->isEnabled());
    EXPECT_FALSE(rig.controls().cmdFreerun->isEnabled());
    EXPECT_EQ(SettingsView::of(rig.controls()), before);
    EXPECT_EQ(rig.log.calls().mid(rig.log.calls().size() - 4), MainWindowRig::showImages());
}

// The whole run of each way out, the message box in the same log as the board: catches a refused
// or failed board closed before its message instead of after it, and a reason read after the box.
TEST_P(SetupFailure, BoardCallsAndMessageInOrder)
{
    const FailureCase& failure = GetParam();
    MainWindowRig rig;
    rig.video.boardType = 7;
    rig.startReady();
    rig.video.boardType = 6;
    rig.chooser.answers.append(kOtherConf);
    failure.arrange(rig);
    rig.log.clear();
    rig.window->SetupVideoDevice();

    QStringList calls = failure.calls;
    calls.replaceInStrings(kMessage, QStringLiteral("MessageBox(") + failure.text + QStringLiteral(")"));
    const QStringList expected = MainWindowRig::resets()
        + QStringList { QStringLiteral("LumoVideo1.Close"),
              QStringLiteral("frmSelectVideoConfFile.ShowModal") }
        + calls + MainWindowRig::showImages();
    EXPECT_EQ(rig.log.calls(), expected);
}

INSTANTIATE_TEST_SUITE_P(Outcomes, SetupFailure,
    ::testing::Values(
        FailureCase { "OpenFailed", [](MainWindowRig& r) { r.video.openErrorCode = 5; },
            QStringLiteral("ビデオデバイスのオープンに失敗しました｡ (5)"), QStringLiteral("エラー"),
            MessageIcon::Warning, false, QStringLiteral("error 5"),
            openCalls() + QStringList { QStringLiteral("LumoVideo1.GetErrorReason"), kMessage } },
        FailureCase { "OpenFailedNegativeCode", [](MainWindowRig& r) { r.video.openErrorCode = -2; },
            QStringLiteral("ビデオデバイスのオープンに失敗しました｡ (-2)"), QStringLiteral("エラー"),
            MessageIcon::Warning, false, QStringLiteral("error -2"),
            openCalls() + QStringList { QStringLiteral("LumoVideo1.GetErrorReason"), kMessage } },
        FailureCase { "BoardTypeZero", [](MainWindowRig& r) { r.video.boardType = 0; },
            QStringLiteral("KM3720以外では、本機能は使用できません"), QStringLiteral("LUMOSample"),
            MessageIcon::None, true, QString(),
            openCalls()
                + QStringList { QStringLiteral("LumoVideo1.GetBoardType"), kMessage,
                    QStringLiteral("LumoVideo1.Close") } },
        FailureCase { "BoardTypeReadFails",
            [](MainWindowRig& r) { r.video.failures.fail(QStringLiteral("GetBoardType")); },
            QStringLiteral("KM3720以外では、本機能は使用できません"), QStringLiteral("LUMOSample"),
            MessageIcon::None, true, QString(),
            openCalls()
                + QStringList { QStringLiteral("LumoVideo1.GetBoardType"), kMessage,
                    QStringLiteral("LumoVideo1.Close") } },
        // The board is closed after a failed first grab, so no later run reopens an unreleased board.
        FailureCase { "FirstGrabFailed", [](MainWindowRig& r) { r.video.grabErrorCode = 12; },
            QStringLiteral("ビデオの取込に失敗しました｡ (12)"), QStringLiteral("エラー"),
            MessageIcon::Warning, true, QStringLiteral("error 12"),
            firstGrabCalls()
                + QStringList { QStringLiteral("LumoVideo1.GetErrorReason"), kMessage,
                    QStringLiteral("LumoVideo1.Close") } },
        FailureCase { "ChooserEmptyPath", [](MainWindowRig& r) { r.chooser.answers = { QString() }; },
            QString(), QString(), MessageIcon::None, false }),
    [](const auto& param) { return std::string(param.param.name); });

// The first run's chooser closed without a choice: the device is never touched.
TEST(VideoDeviceSetup, NoChoiceAtFirstRunTouchesOnlyDisplays)
{
    MainWindowRig rig;
    rig.chooser.answers.append(std::nullopt);
    rig.start();
    EXPECT_EQ(rig.log.calls(),
        MainWindowRig::resets() + QStringList { QStringLiteral("frmSelectVideoConfFile.ShowModal") }
            + MainWindowRig::showImages());
    EXPECT_TRUE(rig.messageBox.shown.isEmpty());
    EXPECT_FALSE(rig.controls().cmdGrab->isEnabled());
    EXPECT_FALSE(rig.controls().cmdFreerun->isEnabled());
}

// A later chooser closed without a choice reopens the device with the previous path.
TEST(VideoDeviceSetup, NoChoiceLaterReusesLastPath)
{
    MainWindowRig rig;
    rig.startReady();
    rig.chooser.answers.append(std::nullopt);
    rig.log.clear();
    rig.window->SetupVideoDevice();
    EXPECT_TRUE(
        rig.log.calls().contains(QStringLiteral("LumoVideo1.ConfFilePath=") + MainWindowRig::kConfPath));
    EXPECT_TRUE(rig.state().blnVideoOpen);
}

// A single failing call is skipped and the run goes on to a ready device.
TEST(VideoDeviceSetup, FailingStepsAreSkipped)
{
    for (const char* operation : { "ConfFilePath", "Open", "GetErrorCode", "SetupImage", "AttachImage",
             "Grab", "GetPairFactor", "SetChannelMode", "SelectChannel", "SetTriggerMode" }) {
        SCOPED_TRACE(operation);
        MainWindowRig rig;
        rig.video.failures.fail(QString::fromLatin1(operation));
        rig.startReady();
        EXPECT_TRUE(rig.state().blnVideoOpen);
        EXPECT_EQ(rig.log.calls().mid(rig.log.calls().size() - 4), MainWindowRig::showImages());
        EXPECT_EQ(rig.controls().sldExposure->Value(), 5);
    }
}

// A failing display is skipped; the others still get their Reset and their image.
TEST(VideoDeviceSetup, FailingDisplayIsSkipped)
{
    MainWindowRig rig;
    rig.chooser.answers.append(std::nullopt);
    rig.start();
    rig.displays[1]->failures.fail(QStringLiteral("Reset"));
    rig.displays[1]->failures.fail(QStringLiteral("ShowImage"));
    rig.chooser.answers.append(std::nullopt);
    rig.log.clear();
    rig.window->SetupVideoDevice();
    EXPECT_EQ(rig.log.filtered(QStringLiteral("LumoDisplayEx")),
        MainWindowRig::resets() + MainWindowRig::showImages());
    EXPECT_TRUE(rig.messageBox.shown.isEmpty());
}

struct ReadCase {
    const char* operation;
    std::function<int(const MainWindowControls&)> slider;
    std::function<QString(const MainWindowControls&)> text;
};

// A failed read keeps that slider and text as they were, instead of showing a stale value.
TEST(VideoDeviceSetup, FailedReadKeepsSliderAndText)
{
    const ReadCase cases[] = {
        { "GetBinLevel", [](const MainWindowControls& c) { return c.sldBinLevel->Value(); },
            [](const MainWindowControls& c) { return c.txtBinLevel->text(); } },
        { "GetExposure", [](const MainWindowControls& c) { return c.sldExposure->Value(); },
            [](const MainWindowControls& c) { return c.txtExposure->text(); } },
        { "GetOffset", [](const MainWindowControls& c) { return c.sldOffset->Value(); },
            [](const MainWindowControls& c) { return c.txtOffset->text(); } },
    };
    for (const ReadCase& read : cases) {
        SCOPED_TRACE(read.operation);
        MainWindowRig rig;
        rig.video.binLevel = 200;
        rig.video.exposure = 9000;
        rig.video.offset = 300;
        rig.startReady();
        const int slider = read.slider(rig.controls());
        const QString text = read.text(rig.controls());
        rig.video.binLevel = 10;
        rig.video.exposure = 2000;
        rig.video.offset = -7;
        rig.video.failures.fail(QString::fromLatin1(read.operation));
        rig.window->SetupVideoDevice();
        EXPECT_TRUE(rig.state().blnVideoOpen);
        EXPECT_EQ(read.slider(rig.controls()), slider);
        EXPECT_EQ(read.text(rig.controls()), text);
    }
}

// An out-of-range device value is refused by the slider while its text shows the device's value.
TEST(VideoDeviceSetup, OutOfRangeValueRefusedBySliderShownInText)
{
    MainWindowRig rig;
    rig.video.binLevel = 300;
    rig.video.exposure = 300000;
    rig.video.offset = -600;
    rig.startReady();
    const MainWindowControls& c = rig.controls();
    EXPECT_EQ(c.sldBinLevel->Value(), 128);
    EXPECT_EQ(c.txtBinLevel->text(), QStringLiteral("300"));
    EXPECT_EQ(c.sldExposure->Value(), 5);
    EXPECT_EQ(c.txtExposure->text(), QStringLiteral(" 300"));
    EXPECT_EQ(c.sldOffset->Value(), 0);
    EXPECT_EQ(c.txtOffset->text(), QStringLiteral("-600"));
    EXPECT_TRUE(rig.state().blnVideoOpen);
}

// A list handler that fails while the set-up selects its first entry is reported, and the set-up
// still finishes: the failure does not cross the selection.
TEST(VideoDeviceSetup, FailingListHandlerIsReportedAndSetupFinishes)
{
    MainWindowRig rig;
    rig.video.failures.fail(QStringLiteral("SetImageType"));
    rig.startReady();
    ASSERT_EQ(rig.messageBox.shown.size(), 1);
    EXPECT_EQ(rig.messageBox.shown[0].text, QStringLiteral("51 : SetImageType failed"));
    EXPECT_EQ(rig.messageBox.shown[0].title, QStringLiteral("LUMOSample"));
    EXPECT_TRUE(rig.state().blnVideoOpen);
    EXPECT_TRUE(rig.log.calls().contains(QStringLiteral("LumoVideo1.GetOffset")));
}

// Whether the busy cursor was up during Open, with the fake's Open failing by throwing or not.
bool busyDuringOpen(bool openThrows)
{
    MainWindowRig rig;
    bool busy = false;
    rig.video.duringOpen = [&] {
        const QCursor* cursor = QGuiApplication::overrideCursor();
        busy = cursor && cursor->shape() == Qt::WaitCursor;
    };
    if (openThrows)
        rig.video.failures.fail(QStringLiteral("Open"));
    rig.startReady();
    return busy;
}

// Catches an Open of several seconds (cameras) that shows no sign of work, and a busy cursor left
// behind after Open, also when Open fails by throwing.
TEST(VideoDeviceSetup, BusyCursorIsShownDuringOpenAndGoneAfter)
{
    EXPECT_TRUE(busyDuringOpen(false));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(busyDuringOpen(true));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "left behind by an Open that threw";
}
