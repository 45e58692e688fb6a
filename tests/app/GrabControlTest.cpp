#include "GrabControl.h"

#include "CaptureRig.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

const QString Start = QStringLiteral("LumoPerformanceCounter1.Start");
const QString Elapsed = QStringLiteral("LumoPerformanceCounter1.GetElapsedMs");
const QString Grab = QStringLiteral("LumoVideo1.Grab");
const QString ErrorCode = QStringLiteral("LumoVideo1.GetErrorCode");
const QString Reason = QStringLiteral("LumoVideo1.GetErrorReason");
const QString BoardReason = QStringLiteral("channel 2, camera 192.0.2.12: no frame within 1510 ms");
const QString SetupCall = QStringLiteral("SetupVideoDevice");

QString grabError(int code) { return QStringLiteral("MessageBox(取込エラー発生 (%1))").arg(code); }

QStringList displaysShown(std::initializer_list<int> indexes)
{
    QStringList calls;
    for (int i : indexes)
        calls.append(QStringLiteral("LumoDisplayEx(%1).ShowImage(LumoImage(%1))").arg(i));
    return calls;
}

class GrabControlTest : public ::testing::Test {
protected:
    GrabControlTest()
        : grab(rig.state, rig.controls(), rig.components(), rig.messageBox, [this] { runSetup(); })
    {
        rig.messageBox.onShow = [this](const RecordingMessageBox::Shown&) {
            grabTimeAtMessage = rig.txtGrabTime.text();
            timerEnabledAtMessage = rig.Timer1.Enabled();
            if (whileMessageOpen)
                whileMessageOpen();
        };
    }

    // The set-up procedure as the reselection sees it: it closes an open device first.
    void runSetup()
    {
        rig.log.add(SetupCall);
        timerTickingAtSetup = rig.Timer1.isTicking();
        rig.state.blnVideoOpen = false;
        rig.cmdGrab.setEnabled(false);
        rig.cmdFreerun.setEnabled(false);
    }

    // The device is open and ready, as after a successful set-up.
    void openDevice()
    {
        rig.state.blnVideoOpen = true;
        rig.cmdGrab.setEnabled(true);
        rig.cmdFreerun.setEnabled(true);
    }

    void startFreerun()
    {
        openDevice();
        grab.cmdFreerun_Click();
        rig.log.clear();
    }

    void expectStopped()
    {
        EXPECT_EQ(rig.state.intFreerun, 0);
        EXPECT_FALSE(rig.Timer1.isTicking());
        EXPECT_EQ(rig.cmdFreerun.text(), QStringLiteral("Freerun"));
    }

    CaptureRig rig;
    GrabControl grab;
    std::optional<QString> grabTimeAtMessage;
    std::optional<bool> timerEnabledAtMessage;
    std::optional<bool> timerTickingAtSetup;
    std::function<void()> whileMessageOpen;
};

enum class Handler { Single, Timed };

struct GrabCase {
    const char* name;
    Handler handler;
    int32_t deviceCode;
    double elapsedMs;
    QStringList failing; // "GetErrorCode", "GetElapsedMs", "Start", "Grab", "ShowImage1"
    QStringList calls;
    const char* timeAtMessage; // nullptr: no message
    const char* finalTime;
};

void PrintTo(const GrabCase& c, std::ostream* os) { *os << c.name; }

class GrabHandlers : public GrabControlTest, public ::testing::WithParamInterface<GrabCase> { };

// Order of reads, measured span, moment of writing the time and the refresh after an error are
// what tell the two handlers apart; each failing step must be skipped, not end the handler. The
// board's reason, read after the timed span, is the message's detail.
TEST_P(GrabHandlers, CallOrderTimeAndMessage)
{
    const GrabCase& c = GetParam();
    if (c.handler == Handler::Timed)
        startFreerun();
    else
        openDevice();
    rig.video.grabErrorCode = c.deviceCode;
    rig.video.errorReason = BoardReason;
    rig.counter.elapsedMs = c.elapsedMs;
    for (const QString& op : c.failing) {
        if (op == QStringLiteral("ShowImage1"))
            rig.displays[1]->failures.fail(QStringLiteral("ShowImage"));
        else if (op == QStringLiteral("Start") || op == QStringLiteral("GetElapsedMs"))
            rig.counter.failures.fail(op);
        else
            rig.video.failures.fail(op);
    }

    if (c.handler == Handler::Timed)
        grab.Timer1_Tick();
    else
        grab.cmdGrab_Click();

    EXPECT_EQ(rig.log.calls(), c.calls);
    if (c.timeAtMessage) {
        ASSERT_EQ(rig.messageBox.shown.size(), 1);
        EXPECT_EQ(rig.messageBox.shown[0].title, QStringLiteral("エラー"));
        EXPECT_EQ(rig.messageBox.shown[0].icon, MessageIcon::Warning);
        EXPECT_EQ(rig.messageBox.shown[0].detail,
            c.failing.contains(QStringLiteral("GetErrorReason")) ? QString() : BoardReason);
        EXPECT_EQ(grabTimeAtMessage, QString::fromUtf8(c.timeAtMessage));
    } else {
        EXPECT_TRUE(rig.messageBox.shown.isEmpty());
    }
    EXPECT_EQ(rig.txtGrabTime.text(), QString::fromUtf8(c.finalTime));
}

INSTANTIATE_TEST_SUITE_P(Table, GrabHandlers,
    ::testing::Values(GrabCase { "single_success", Handler::Single, 0, 8.5, {},
                          QStringList { Start, Grab, ErrorCode, Elapsed } + displaysShown({ 0, 1, 2, 3 }),
                          nullptr, "8.50ms" },
        GrabCase { "single_error_code", Handler::Single, 12, 3.14159, {},
            { Start, Grab, ErrorCode, Elapsed, Reason, grabError(12) }, "0ms", "3.14ms" },
        GrabCase { "single_failed_reason_read", Handler::Single, 12, 3.0, { "GetErrorReason" },
            { Start, Grab, ErrorCode, Elapsed, Reason, grabError(12) }, "0ms", "3.00ms" },
        GrabCase { "single_negative_code", Handler::Single, -7, 250, {},
            { Start, Grab, ErrorCode, Elapsed, Reason, grabError(-7) }, "0ms", "250.00ms" },
        GrabCase { "single_failed_error_read", Handler::Single, 12, 0.5, { "GetErrorCode" },
            QStringList { Start, Grab, ErrorCode, Elapsed } + displaysShown({ 0, 1, 2, 3 }), nullptr,
            "0.50ms" },
        GrabCase { "single_failed_elapsed_read", Handler::Single, 12, 3.0, { "GetElapsedMs" },
            { Start, Grab, ErrorCode, Elapsed, Reason, grabError(12) }, "0ms", "0.00ms" },
        GrabCase { "single_failed_start_grab_display", Handler::Single, 0, 1.0,
            { "Start", "Grab", "ShowImage1" },
            QStringList { Start, Grab, ErrorCode, Elapsed } + displaysShown({ 0, 1, 2, 3 }), nullptr,
            "1.00ms" },
        GrabCase { "timed_success", Handler::Timed, 0, 8.5, {},
            QStringList { Start, Grab, Elapsed, ErrorCode } + displaysShown({ 0, 1, 2, 3 }), nullptr,
            "8.50ms" },
        GrabCase { "timed_error_code", Handler::Timed, 12, 3.14159, {},
            QStringList { Start, Grab, Elapsed, ErrorCode, Reason, grabError(12) }
                + displaysShown({ 0, 1, 2, 3 }),
            "3.14ms", "3.14ms" },
        GrabCase { "timed_failed_error_read", Handler::Timed, 12, 0.5, { "GetErrorCode" },
            QStringList { Start, Grab, Elapsed, ErrorCode } + displaysShown({ 0, 1, 2, 3 }), nullptr,
            "0.50ms" },
        GrabCase { "timed_failed_elapsed_read", Handler::Timed, 12, 3.0, { "GetElapsedMs" },
            QStringList { Start, Grab, Elapsed, ErrorCode, Reason, grabError(12) }
                + displaysShown({ 0, 1, 2, 3 }),
            "0.00ms", "0.00ms" },
        GrabCase { "timed_failed_start_grab_display", Handler::Timed, 0, 1.0,
            { "Start", "Grab", "ShowImage1" },
            QStringList { Start, Grab, Elapsed, ErrorCode } + displaysShown({ 0, 1, 2, 3 }), nullptr,
            "1.00ms" }),
    [](const auto& row) { return std::string(row.param.name); });

// The timed grab shows its time before it reads the error code, the single grab after the
// displays; catches either write moved across the reads (a successful grab shows no message, so
// only the log of the writes tells).
TEST_F(GrabControlTest, GrabTimeIsWrittenAtItsPlaceInTheCallOrder)
{
    QObject::connect(&rig.txtGrabTime, &QLineEdit::textChanged,
        [this](const QString& text) { rig.log.add(QStringLiteral("txtGrabTime=") + text); });
    rig.counter.elapsedMs = 8.5;
    startFreerun();
    grab.Timer1_Tick();
    EXPECT_EQ(rig.log.calls(),
        QStringList({ Start, Grab, Elapsed, QStringLiteral("txtGrabTime=8.50ms"), ErrorCode })
            + displaysShown({ 0, 1, 2, 3 }));

    grab.cmdFreerun_Click();
    rig.counter.elapsedMs = 2.25;
    rig.log.clear();
    grab.cmdGrab_Click();
    EXPECT_EQ(rig.log.calls(),
        QStringList({ Start, Grab, ErrorCode, Elapsed }) + displaysShown({ 0, 1, 2, 3 })
            + QStringList({ QStringLiteral("txtGrabTime=2.25ms") }));
}

// stopped -> running: the interval is written and the timer enabled, the single grab locked out.
TEST_F(GrabControlTest, FreerunClickStartsTheTimer)
{
    openDevice();
    grab.cmdFreerun_Click();
    EXPECT_EQ(rig.state.intFreerun, 1);
    EXPECT_EQ(rig.Timer1.Interval(), 50);
    EXPECT_TRUE(rig.Timer1.isTicking());
    EXPECT_FALSE(rig.cmdGrab.isEnabled());
    EXPECT_EQ(rig.cmdFreerun.text(), QStringLiteral("Stop"));
    EXPECT_EQ(rig.log.calls(), QStringList());
}

// running -> stopped -> running: the interval stays 50 when stopped, and a restart must enable
// the timer again rather than rely on the interval write.
TEST_F(GrabControlTest, FreerunClicksToggleBetweenStoppedAndRunning)
{
    openDevice();
    grab.cmdFreerun_Click();
    grab.cmdFreerun_Click();
    expectStopped();
    EXPECT_EQ(rig.Timer1.Interval(), 50);
    EXPECT_TRUE(rig.cmdGrab.isEnabled());

    grab.cmdFreerun_Click();
    EXPECT_EQ(rig.state.intFreerun, 1);
    EXPECT_TRUE(rig.Timer1.isTicking());
    EXPECT_EQ(rig.log.calls(), QStringList());
}

// running -> halted -> stopped: the timer stops only after the message is closed, the halted
// state keeps "Stop" and the single grab locked, and the click out of it grabs nothing.
TEST_F(GrabControlTest, GrabErrorHaltsFreerunUntilTheNextClick)
{
    startFreerun();
    rig.video.grabErrorCodes = { 0, 9 };
    grab.Timer1_Tick();
    EXPECT_TRUE(rig.Timer1.isTicking());
    grab.Timer1_Tick();
    EXPECT_EQ(timerEnabledAtMessage, true);
    EXPECT_FALSE(rig.Timer1.isTicking());
    EXPECT_EQ(rig.state.intFreerun, 1);
    EXPECT_EQ(rig.cmdFreerun.text(), QStringLiteral("Stop"));
    EXPECT_FALSE(rig.cmdGrab.isEnabled());

    rig.log.clear();
    grab.cmdFreerun_Click();
    expectStopped();
    EXPECT_TRUE(rig.cmdGrab.isEnabled());
    EXPECT_EQ(rig.log.calls(), QStringList());
}

// Ticks delivered while the error message is open must start no grab and no second message;
// once the handler is done the next freerun grabs again.
TEST_F(GrabControlTest, TickDuringErrorMessageIsIgnored)
{
    startFreerun();
    rig.video.grabErrorCodes = { 4, 0, 0 };
    whileMessageOpen = [this] {
        Q_EMIT rig.Timer1.Tick();
        grab.Timer1_Tick();
    };
    QObject::connect(&rig.Timer1, &Timer::Tick, [this] { grab.Timer1_Tick(); });
    grab.Timer1_Tick();
    EXPECT_EQ(rig.log.filtered(Grab).size(), 1);
    EXPECT_EQ(rig.messageBox.shown.size(), 1);
    EXPECT_FALSE(rig.Timer1.isTicking());

    grab.cmdFreerun_Click();
    grab.cmdFreerun_Click();
    grab.Timer1_Tick();
    EXPECT_EQ(rig.log.filtered(Grab).size(), 2);
}

// With the device not open a tick does nothing at all and leaves the timer running.
TEST_F(GrabControlTest, TickWhileDeviceNotOpenDoesNothing)
{
    startFreerun();
    rig.state.blnVideoOpen = false;
    grab.Timer1_Tick();
    EXPECT_EQ(rig.log.calls(), QStringList());
    EXPECT_EQ(rig.txtGrabTime.text(), QStringLiteral("0ms"));
    EXPECT_TRUE(rig.Timer1.isTicking());
}

struct ReselectCase {
    const char* name;
    int freerunClicks; // 0 stopped, 1 running
    bool halted;
};

void PrintTo(const ReselectCase& c, std::ostream* os) { *os << c.name; }

class Reselection : public GrabControlTest, public ::testing::WithParamInterface<ReselectCase> { };

// The timer must be stopped before the set-up runs, and freerun must end in the stopped state
// whatever the set-up's outcome; from stopped the reselection only runs the set-up.
TEST_P(Reselection, StopsFreerunBeforeTheSetUp)
{
    openDevice();
    for (int i = 0; i < GetParam().freerunClicks; ++i)
        grab.cmdFreerun_Click();
    if (GetParam().halted) {
        rig.video.grabErrorCode = 3;
        grab.Timer1_Tick();
    }
    rig.log.clear();

    grab.cmdResetVideoConfFile_Click();

    EXPECT_EQ(rig.log.calls(), QStringList({ SetupCall }));
    EXPECT_EQ(timerTickingAtSetup, false);
    expectStopped();
    // The failed set-up leaves both buttons disabled, and nothing re-enables them afterwards.
    EXPECT_FALSE(rig.cmdGrab.isEnabled());
    EXPECT_FALSE(rig.cmdFreerun.isEnabled());
}

INSTANTIATE_TEST_SUITE_P(States, Reselection,
    ::testing::Values(ReselectCase { "stopped", 0, false }, ReselectCase { "running", 1, false },
        ReselectCase { "halted", 1, true }),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
