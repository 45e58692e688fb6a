/*
 * Drives the main window on fakes that write every call they get into one log, and checks startup,
 * closing, keys, control wiring, error reports, resizing and reselection. A test sets the
 * chooser's answer and the faults first, since the window asks for its configuration while it
 * starts, then calls start() or startReady(). Where calls are judged, the log is cleared just
 * before the action, so startup's own calls cannot satisfy or spoil the check. What must hold in
 * the middle of an action is sampled by the onShow and onClose hooks, because the end state alone
 * cannot show the order.
 */
#include "MainWindowRig.h"

#include "DropDownList.h"
#include "ScrollSlider.h"
#include "Timer.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Gathers the names from the whole widget tree, not just the direct children, so a control added
// to the window later is checked without a list to maintain. Unnamed widgets and those with Qt's
// internal "qt_" prefix are left out, as they are not the window's own controls.
QStringList allControlNames(const frmMain& window)
{
    QStringList names;
    for (const QWidget* widget : window.findChildren<QWidget*>())
        if (!widget->objectName().isEmpty() && !widget->objectName().startsWith(u"qt_"))
            names.append(widget->objectName());
    return names;
}

} // namespace

// Startup with no choice: shown with the design contents, only the two grab buttons disabled.
TEST(Startup, ChooserClosedWithoutChoiceShowsDesignContents)
{
    MainWindowRig rig;
    // An empty optional stands for a chooser closed without a choice. It has to be queued before
    // start(), which shows the chooser.
    rig.chooser.answers.append(std::nullopt);
    rig.start();
    const MainWindowControls& c = rig.controls();
    EXPECT_TRUE(rig.window->isVisible());
    EXPECT_FALSE(rig.state().blnVideoOpen);
    EXPECT_FALSE(rig.state().blnBinLevelReady);
    EXPECT_EQ(rig.state().intFreerun, 0);
    EXPECT_TRUE(rig.state().strVideoConfFile.isEmpty());
    for (const QString& name : allControlNames(*rig.window)) {
        // The comparison below works both ways: the two grab buttons must be disabled and every
        // other named control enabled, so one wrongly disabled control fails under its own name.
        const bool grabButton = name == u"cmdGrab" || name == u"cmdFreerun";
        EXPECT_EQ(rig.window->findChild<QWidget*>(name)->isEnabled(), !grabButton) << name.toStdString();
    }
    // Counts cannot be negative, so a sum of 0 means that all three lists are empty.
    EXPECT_EQ(c.cboChannel->ListCount() + c.cboTrigger->ListCount() + c.cboImageType->ListCount(), 0);
    EXPECT_EQ(c.sldOffset->Value(), 0);
    EXPECT_EQ(c.sldExposure->Value(), 5);
    EXPECT_EQ(c.sldBinLevel->Value(), 128);
    EXPECT_EQ(c.txtOffset->text(), QStringLiteral("0"));
    EXPECT_EQ(c.txtExposure->text(), QStringLiteral("5"));
    EXPECT_EQ(c.txtBinLevel->text(), QStringLiteral("128"));
    EXPECT_EQ(c.txtGrabTime->text(), QStringLiteral("0ms"));
    EXPECT_EQ(c.cmdFreerun->text(), QStringLiteral("Freerun"));
}

// The window is on the screen, its grid laid out and the grab buttons disabled before the chooser.
TEST(Startup, WindowShownAndLaidOutBeforeChooser)
{
    MainWindowRig rig;
    bool checked = false;
    // Runs while startup is still waiting in the chooser. The window is reached through a
    // display's window(), so the checks do not rely on rig.window being set by then.
    rig.chooser.onShow = [&] {
        FakeDisplay* d0 = rig.displays[0];
        QWidget* window = d0->window();
        EXPECT_TRUE(window->isVisible());
        EXPECT_FALSE(window->findChild<QPushButton*>(QStringLiteral("cmdGrab"))->isEnabled());
        EXPECT_FALSE(window->findChild<QPushButton*>(QStringLiteral("cmdFreerun"))->isEnabled());
        // The gap of 50 twips is 3.33 pixels at 15 twips to the pixel, so the plain sum need not
        // fall on a whole pixel. Going to pixels and back gives the value a control placed on
        // whole pixels reports.
        const float expectedLeft = pixelsToTwips(twipsToPixels(d0->Left() + d0->Width() + 50, 15), 15);
        EXPECT_EQ(rig.displays[1]->Left(), expectedLeft);
        EXPECT_NE(d0->Width(), 4095.0f); // the design width is what an unlaid grid keeps
        checked = true;
    };
    rig.startReady();
    // Without this the test would pass even if the chooser was never shown and none of the checks
    // above ran.
    EXPECT_TRUE(checked);
}

// Closing while freerun runs: the timer is stopped before the device is closed, and no grab follows.
TEST(Shutdown, WhileFreerunRunsStopsTimerThenCloses)
{
    MainWindowRig rig;
    rig.startReady();
    rig.controls().cmdFreerun->click();
    Timer* timer = rig.controls().Timer1;
    ASSERT_TRUE(timer->isTicking());
    // Starts as true so that a close that never reaches the device fails the test too, instead of
    // leaving a value that looks right.
    bool tickingAtClose = true;
    rig.video.onClose = [&] { tickingAtClose = timer->isTicking(); };
    rig.log.clear();
    rig.window->close();
    // Comparing the whole list, not searching it, is what rules out a late grab, a second close or
    // any other call.
    EXPECT_EQ(rig.log.calls(), QStringList { QStringLiteral("LumoVideo1.Close") });
    EXPECT_FALSE(tickingAtClose);
    EXPECT_FALSE(timer->Enabled());
    EXPECT_FALSE(rig.window->isVisible());
}

// The second click ends freerun before the close. Closing must then neither start the timer again
// nor skip the device, which is still open and gets its single Close.
TEST(Shutdown, AfterFreerunStartedAndStoppedTimerStaysStopped)
{
    MainWindowRig rig;
    rig.startReady();
    rig.controls().cmdFreerun->click();
    rig.controls().cmdFreerun->click();
    rig.log.clear();
    rig.window->close();
    EXPECT_FALSE(rig.controls().Timer1->isTicking());
    EXPECT_EQ(rig.log.calls(), QStringList { QStringLiteral("LumoVideo1.Close") });
}

// Closing with no device ready makes no call at all.
TEST(Shutdown, WithoutDeviceMakesNoCall)
{
    // There are two ways to have no device: an open that fails with an error code, and no file
    // chosen. After a failed open there is nothing to close, so Close must not be sent then
    // either.
    for (bool failedOpen : { false, true }) {
        MainWindowRig rig;
        if (failedOpen) {
            rig.video.openErrorCode = 3;
            rig.chooser.answers.append(MainWindowRig::kConfPath);
        } else {
            rig.chooser.answers.append(std::nullopt);
        }
        rig.start();
        rig.log.clear();
        rig.window->close();
        EXPECT_TRUE(rig.log.calls().isEmpty()) << failedOpen;
    }
}

// A failing close is reported and the window closes all the same.
TEST(Shutdown, FailingCloseIsReportedWindowStillCloses)
{
    MainWindowRig rig;
    rig.startReady();
    // Set after startReady(), so only the closing meets the fault. The report is expected as the
    // error number, a colon and the description.
    rig.video.failures.fail(QStringLiteral("Close"));
    rig.window->close();
    ASSERT_EQ(rig.messageBox.shown.size(), 1);
    EXPECT_EQ(rig.messageBox.shown[0].text, QStringLiteral("51 : Close failed"));
    EXPECT_EQ(rig.messageBox.shown[0].icon, MessageIcon::Warning);
    EXPECT_FALSE(rig.window->isVisible());
}

// Enter and Return on a focused button press it, also on a button inside a frame, as in the
// dialogs; Escape, and Enter anywhere else, press nothing and close nothing.
TEST(MainWindowKeys, EnterPressesTheFocusedButtonOnly)
{
    MainWindowRig rig;
    rig.startReady();
    const MainWindowControls& c = rig.controls();
    rig.log.clear();
    // The casts give the list one element type, which the loop needs to deduce it. The Grab button
    // is in this Escape round but not in the Return round below, where it would rightly grab.
    for (QWidget* target : { static_cast<QWidget*>(c.cmdGrab), static_cast<QWidget*>(c.txtGrabTime),
             static_cast<QWidget*>(c.chkAScope), static_cast<QWidget*>(rig.window.get()) }) {
        target->setFocus();
        QTest::keyClick(target, Qt::Key_Escape);
    }
    for (QWidget* target : { static_cast<QWidget*>(c.txtGrabTime), static_cast<QWidget*>(c.chkAScope),
             static_cast<QWidget*>(rig.window.get()) }) {
        target->setFocus();
        QTest::keyClick(target, Qt::Key_Return);
    }
    EXPECT_TRUE(rig.log.calls().isEmpty()) << rig.log.calls().join(u'\n').toStdString();
    EXPECT_FALSE(c.chkAScope->isChecked());

    rig.log.clear();
    c.cmdGrab->setFocus();
    QTest::keyClick(c.cmdGrab, Qt::Key_Return);
    // Exactly one entry is expected, so a key press that triggers the button twice fails as well.
    EXPECT_EQ(rig.log.filtered("LumoVideo1.Grab"), QStringList({ "LumoVideo1.Grab" }));
    c.cmdDisp1->setFocus();
    // Key_Enter is the keypad's key and Key_Return the main one, so both are covered. The one
    // press sets the zoom on all four displays, hence four entries.
    QTest::keyClick(c.cmdDisp1, Qt::Key_Enter);
    EXPECT_EQ(rig.log.calls().filter(QStringLiteral(".Zoom=1")).size(), 4);
    EXPECT_TRUE(rig.window->isVisible());
    EXPECT_TRUE(rig.messageBox.shown.isEmpty());
}

// One control and the call it must cause. The name becomes part of the test's name, so it must be
// unique and made of letters, digits and underscores. The action takes the rig as an argument
// because each test builds its own.
struct WiringCase {
    const char* name;
    std::function<void(MainWindowRig&)> act;
    const char* expectedCall;
};

class Wiring : public ::testing::TestWithParam<WiringCase> { };

// Each control's notification reaches its handler, with the device ready.
TEST_P(Wiring, NotificationReachesHandler)
{
    MainWindowRig rig;
    rig.startReady();
    rig.log.clear();
    GetParam().act(rig);
    const QString expected = QString::fromUtf8(GetParam().expectedCall);
    // A matching start is enough and other calls may surround it, since a handler can make
    // several. It also lets a case leave out a value that depends on the layout, as the fit zoom
    // does.
    EXPECT_TRUE(std::any_of(rig.log.calls().begin(), rig.log.calls().end(), [&](const QString& call) {
        return call.startsWith(expected);
    })) << rig.log.calls().join(u'\n').toStdString();
    EXPECT_TRUE(rig.messageBox.shown.isEmpty());
}

// Values follow from the state after startup: one key step takes the level from 128 to 129, the
// offset from 0 to -1, and the exposure from 5 to 6, sent as 6000. Channel list position 4 sends
// mode 2, so position and mode are different numbers. The display cases look at index 3, so a
// handler that reaches only the first display fails.
INSTANTIATE_TEST_SUITE_P(Controls, Wiring,
    ::testing::Values(WiringCase { "cmdGrab", [](MainWindowRig& r) { r.controls().cmdGrab->click(); },
                          "LumoPerformanceCounter1.Start" },
        WiringCase { "Timer1",
            [](MainWindowRig& r) {
                r.controls().cmdFreerun->click();
                // Emitted by hand so that the test need not wait for the timer's interval.
                Q_EMIT r.controls().Timer1->Tick();
            },
            "LumoVideo1.Grab" },
        WiringCase { "cmdResetVideoConfFile",
            [](MainWindowRig& r) { r.controls().cmdResetVideoConfFile->click(); },
            "frmSelectVideoConfFile.ShowModal" },
        WiringCase { "cboChannel", [](MainWindowRig& r) { r.controls().cboChannel->ListIndex(4); },
            "LumoVideo1.SetChannelMode(2)" },
        WiringCase { "cboTrigger", [](MainWindowRig& r) { r.controls().cboTrigger->ListIndex(2); },
            "LumoVideo1.SetTriggerMode(2)" },
        WiringCase { "cboImageType", [](MainWindowRig& r) { r.controls().cboImageType->ListIndex(1); },
            "LumoVideo1.SetImageType(1)" },
        WiringCase { "sldBinLevel",
            [](MainWindowRig& r) { QTest::keyClick(r.controls().sldBinLevel, Qt::Key_Right); },
            "LumoVideo1.SetBinLevel(129)" },
        WiringCase { "sldExposure",
            [](MainWindowRig& r) { QTest::keyClick(r.controls().sldExposure, Qt::Key_Right); },
            "LumoVideo1.SetExposure(6000)" },
        WiringCase { "sldOffset",
            [](MainWindowRig& r) { QTest::keyClick(r.controls().sldOffset, Qt::Key_Left); },
            "LumoVideo1.SetOffset(-1)" },
        WiringCase { "cmdDispPlus", [](MainWindowRig& r) { r.controls().cmdDispPlus->click(); },
            "LumoDisplayEx(3).Zoom=1.5" },
        WiringCase { "cmdDispMinus", [](MainWindowRig& r) { r.controls().cmdDispMinus->click(); },
            "LumoDisplayEx(3).Zoom=0.5" },
        WiringCase {
            "cmdDisp1", [](MainWindowRig& r) { r.controls().cmdDisp1->click(); }, "LumoDisplayEx(3).Zoom=1" },
        WiringCase { "cmdDispFull", [](MainWindowRig& r) { r.controls().cmdDispFull->click(); },
            "LumoDisplayEx(3).Zoom=" },
        WiringCase { "chkAScope", [](MainWindowRig& r) { r.controls().chkAScope->click(); },
            "LumoDisplayEx(3).AScopeMode=1" },
        WiringCase { "cmdSaveImage", [](MainWindowRig& r) { r.controls().cmdSaveImage->click(); },
            "frmFileSave.ShowModal" }),
    [](const auto& param) { return std::string(param.param.name); });

// A handler that fails is reported through the one report and the application goes on.
TEST(MainWindowErrors, FailingHandlerIsReportedAndWindowGoesOn)
{
    MainWindowRig rig;
    rig.chooser.answers.append(std::nullopt);
    rig.start();
    // Zooming needs no board, so the window can stay without a device and the display's fault is
    // the only possible source of a report.
    rig.displays[0]->failures.fail(QStringLiteral("Zoom"));
    rig.controls().cmdDisp1->click();
    ASSERT_EQ(rig.messageBox.shown.size(), 1);
    EXPECT_EQ(rig.messageBox.shown[0].text, QStringLiteral("51 : Zoom failed"));
    EXPECT_EQ(rig.messageBox.shown[0].title, QStringLiteral("LUMOSample"));
    EXPECT_EQ(rig.messageBox.shown[0].icon, MessageIcon::Warning);
    EXPECT_TRUE(rig.window->isVisible());
    rig.displays[0]->failures.heal(QStringLiteral("Zoom"));
    rig.controls().cmdDisp1->click();
    // Still one box: the second click went through once the fault was healed, so the first failure
    // left nothing behind.
    EXPECT_EQ(rig.messageBox.shown.size(), 1);
}

// Size changes lay the grid out again; while minimized nothing moves.
TEST(MainWindowResize, NewSizeLaysOutGridMinimizedDoesNot)
{
    MainWindowRig rig;
    rig.chooser.answers.append(std::nullopt);
    rig.start();
    rig.window->resize(1000, 700);
    const float width = rig.displays[0]->Width();
    // 4320 twips, 288 pixels, is the left edge of the first column. Display 3 stands in the second
    // column, one display width and the gap further right.
    EXPECT_EQ(rig.displays[3]->Left(), pixelsToTwips(twipsToPixels(4320 + width + 50, 15), 15));
    EXPECT_GT(width, 4095.0f);
    rig.window->showMinimized();
    rig.window->resize(900, 600);
    EXPECT_EQ(rig.displays[0]->Width(), width);
    rig.window->showNormal();
    // The size given while minimized is not lost: restoring the window lays the grid out for it,
    // and 900 is narrower than 1000.
    EXPECT_LT(rig.displays[0]->Width(), width);
}

// Reselection while freerun runs: the timer is stopped before the chooser shows, and a failed
// new set-up leaves both grab buttons disabled with the caption back at "Freerun".
TEST(Reselection, WhileRunningStopsTimerBeforeChooser)
{
    MainWindowRig rig;
    rig.startReady();
    const MainWindowControls& c = rig.controls();
    c.cmdFreerun->click();
    ASSERT_TRUE(c.Timer1->isTicking());
    bool tickingAtChooser = true;
    rig.chooser.onShow = [&] { tickingAtChooser = c.Timer1->isTicking(); };
    // Set only now, so the first set-up succeeded and freerun could start; the open after the
    // reselection is the one that fails.
    rig.video.openErrorCode = 4;
    c.cmdResetVideoConfFile->click();
    EXPECT_FALSE(tickingAtChooser);
    EXPECT_EQ(rig.state().intFreerun, 0);
    EXPECT_EQ(c.cmdFreerun->text(), QStringLiteral("Freerun"));
    EXPECT_FALSE(c.cmdGrab->isEnabled());
    EXPECT_FALSE(c.cmdFreerun->isEnabled());
    ASSERT_EQ(rig.messageBox.shown.size(), 1);
    EXPECT_EQ(rig.messageBox.shown[0].text, QStringLiteral("ビデオデバイスのオープンに失敗しました｡ (4)"));
}
