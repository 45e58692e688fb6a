/*
 * Grabs images on a button press or on timer ticks, times each grab and shows the outcome. Both
 * paths start the counter, grab, and read the error code and elapsed time, with these steps
 * wrapped in ignoreFailure so that one failing does not keep the next from running. Freerun is a
 * state shared by intFreerun, the timer, the Grab button and the Freerun caption, which the
 * handlers change together.
 */
#include "GrabControl.h"

#include "BoardErrorReason.h"
#include "IgnoreFailure.h"
#include "LogCategories.h"
#include "LumoDisplayEx.h"
#include "LumoPerformanceCounter.h"
#include "LumoVideo.h"
#include "MainState.h"
#include "MessageBox.h"
#include "NumberFormat.h"
#include "Timer.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr int FreerunIntervalMs = 50;

// Clears a flag on every way out of the scope that set it.
class FlagScope {
public:
    explicit FlagScope(bool& flag)
        : m_flag(flag)
    {
        m_flag = true;
    }
    ~FlagScope() { m_flag = false; }
    // A copy would clear the flag at its own end while the first scope was still running.
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& m_flag;
};

} // namespace

GrabControl::GrabControl(MainState& state, const CaptureControls& controls,
    const CaptureComponents& components, MessageBox& messageBox, std::function<void()> setupVideoDevice)
    : m_state(state)
    , m_controls(controls)
    , m_components(components)
    , m_messageBox(messageBox)
    , m_setupVideoDevice(std::move(setupVideoDevice))
{
}

void GrabControl::cmdGrab_Click()
{
    // Each read goes through a local so that a failed call leaves its value at 0.
    int32_t errorCode = 0;
    double elapsedMs = 0.0;
    LumoVideo& video = *m_components.video;
    LumoPerformanceCounter& counter = *m_components.counter;

    // Started right before the grab so that the elapsed time covers it.
    ignoreFailure([&] { counter.Start(); });
    ignoreFailure([&] { video.Grab(); });
    ignoreFailure([&] {
        int32_t code = 0;
        video.GetErrorCode(code);
        errorCode = code;
    });
    ignoreFailure([&] {
        double ms = 0.0;
        counter.GetElapsedMs(ms);
        elapsedMs = ms;
    });
    if (errorCode != 0)
        showGrabError(errorCode);
    else
        showAllImages();
    writeGrabTime(elapsedMs);
}

void GrabControl::Timer1_Tick()
{
    if (!m_state.blnVideoOpen)
        return;
    // A tick delivered while this handler's error message is open starts nothing.
    if (m_timedGrabRunning)
        return;
    const FlagScope running(m_timedGrabRunning);

    int32_t errorCode = 0;
    double elapsedMs = 0.0;
    LumoVideo& video = *m_components.video;
    LumoPerformanceCounter& counter = *m_components.counter;

    ignoreFailure([&] { counter.Start(); });
    ignoreFailure([&] { video.Grab(); });
    ignoreFailure([&] {
        double ms = 0.0;
        counter.GetElapsedMs(ms);
        elapsedMs = ms;
    });
    // Written before the error code is read, so the box already holds this grab's time while an
    // error message is open.
    writeGrabTime(elapsedMs);
    ignoreFailure([&] {
        int32_t code = 0;
        video.GetErrorCode(code);
        errorCode = code;
    });
    if (errorCode != 0) {
        showGrabError(errorCode);
        // This halts the ticks but leaves intFreerun at 1, so the button still reads "Stop" and
        // its next click restores the idle controls.
        ignoreFailure([&] { m_controls.Timer1->Enabled(false); });
    }
    // Runs after an error too, unlike in cmdGrab_Click, which shows the images only when the code
    // is 0.
    showAllImages();
}

void GrabControl::cmdFreerun_Click()
{
    if (m_state.intFreerun == 1) {
        stopFreerun();
    } else {
        m_controls.Timer1->Interval(FreerunIntervalMs);
        m_controls.Timer1->Enabled(true);
        m_controls.cmdGrab->setEnabled(false);
        m_controls.cmdFreerun->setText(QStringLiteral("Stop"));
    }
    // Toggles between 0 and 1: (0 + 1) & 1 = 1 and (1 + 1) & 1 = 0. Coming last, it is not reached
    // if a step above throws.
    m_state.intFreerun = static_cast<int16_t>((m_state.intFreerun + 1) & 1);
}

void GrabControl::cmdResetVideoConfFile_Click()
{
    // Freerun ends first so that no timed grab starts while the device is being set up again.
    if (m_state.intFreerun == 1) {
        stopFreerun();
        m_state.intFreerun = 0;
    }
    m_setupVideoDevice();
}

// Resets the timer and buttons but not intFreerun, which each caller must update itself.
void GrabControl::stopFreerun()
{
    m_controls.Timer1->Enabled(false);
    m_controls.cmdGrab->setEnabled(true);
    m_controls.cmdFreerun->setText(QStringLiteral("Freerun"));
}

void GrabControl::showGrabError(int32_t errorCode)
{
    const QString text
        = QStringLiteral("取込エラー発生 (") + NumberFormat::plainDecimal(errorCode) + QStringLiteral(")");
    const QString reason = boardErrorReason(*m_components.video);
    qCWarning(lumoGrab).noquote() << "Grab error" << errorCode << "shown:" << reason;
    ignoreFailure([&] { m_messageBox.show(text, QStringLiteral("エラー"), MessageIcon::Warning, reason); });
}

void GrabControl::showAllImages()
{
    // Each display has its own ignoreFailure, so one that fails does not keep the others from
    // showing their images.
    for (size_t i = 0; i < m_components.displays.size(); ++i)
        ignoreFailure([&] { m_components.displays[i]->ShowImage(*m_components.images[i]); });
}

void GrabControl::writeGrabTime(double milliseconds)
{
    ignoreFailure([&] { m_controls.txtGrabTime->setText(NumberFormat::grabTime(milliseconds)); });
}
