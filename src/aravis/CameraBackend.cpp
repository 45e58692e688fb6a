/*
 * Runs the board's cameras, one slot per channel: opens them from the parsed file, sends them
 * settings and gathers a frame from each requested channel that has one, against a single
 * deadline. A slot holds a camera, a reopening, or neither when the channel has no camera. A grab
 * that finds a camera silent turns it into a reopening on another thread, and that grab or a later
 * one takes the new camera back. m_inForce ties these together: apply() updates it once the
 * answering cameras have accepted, falls back on it after a refusal, and reopened cameras are
 * configured from it.
 */
#include "CameraBackend.h"

#include "BoardError.h"
#include "CameraConfigParser.h"
#include "CameraError.h"
#include "GrabTimeout.h"

#include <glib.h>

CameraBackend::CameraBackend(GenICamCamera::Opener opener)
    : m_opener(std::move(opener))
{
}

CameraBackend::~CameraBackend() = default;

void CameraBackend::close()
{
    // Dropping a reopening cancels its thread without waiting for it; a camera it opens afterwards
    // never reaches m_cameras.
    for (auto& reopen : m_reopens)
        reopen.reset();
    for (auto& camera : m_cameras)
        camera.reset();
}

Outcome CameraBackend::open(const IniFile& file, BoardDescription& description)
{
    if (Outcome parsed = CameraConfigParser::parse(file, m_config); parsed.failed())
        return parsed;
    // The counts start anew with each open() only; a camera reopened by a grab goes on counting
    // from where it was.
    m_framesReceived.fill(0);
    m_newestUs.fill(0);
    if (Outcome opened = openCameras(); opened.failed())
        return opened;
    description.boardType = m_config.boardType();
    description.pairFactor = 1;
    description.binLevel = m_config.binLevel;
    description.offset = m_config.offset;
    return applyPowerOn(description);
}

Outcome CameraBackend::openCameras()
{
    for (size_t slot = 0; slot < m_cameras.size(); ++slot) {
        // The slot stays null, which the other methods test before they use a camera.
        if (m_config.cameras[slot].isEmpty())
            continue;
        Outcome outcome;
        m_cameras[slot] = GenICamCamera::open(m_config.cameras[slot], m_opener, outcome);
        if (!m_cameras[slot])
            return outcome;
    }
    return {};
}

Outcome CameraBackend::applyPowerOn(BoardDescription& description)
{
    // With exposure_us at 0 and a first camera that stands at 8000, 8000 is read here, is no
    // longer 0 for the next cameras, and so is set on all of them.
    int32_t exposureUs = m_config.exposureUs;
    QString reason;
    for (auto& camera : m_cameras) {
        if (!camera)
            continue;
        // Without a power-on exposure every camera takes the first camera's own.
        if (exposureUs <= 0 && !camera->exposure(exposureUs))
            exposureUs = BoardSettings {}.exposureUs;
        if (!camera->setExposure(exposureUs, reason))
            break;
        if (camera->hasBlackLevel() && !camera->setBlackLevel(m_config.offset, reason))
            break;
    }
    if (!reason.isEmpty())
        return { CameraError::FeatureRefusedAtOpen, reason };
    description.exposureUs = exposureUs;
    // From here on this is what apply() goes back to after a refusal and what a reopened camera is
    // given.
    m_inForce = BoardSettings {};
    m_inForce.binLevel = description.binLevel;
    m_inForce.exposureUs = exposureUs;
    m_inForce.offset = description.offset;
    return {};
}

QSize CameraBackend::frameSize(int channel) const
{
    // A slot without a camera object takes the size of the lowest slot that has one; with no
    // camera at all the size is an empty QSize.
    const GenICamCamera* sized = m_cameras[static_cast<size_t>(channel)].get();
    for (size_t slot = 0; !sized && slot < m_cameras.size(); ++slot)
        sized = m_cameras[slot].get();
    return sized ? QSize(sized->width(), sized->height()) : QSize();
}

QString CameraBackend::source(int channel) const
{
    // Read from the configuration, not the camera, so the name stays the same while the camera is
    // lost or being reopened.
    const QString& id = m_config.cameras[static_cast<size_t>(channel)];
    return id.isEmpty() ? QStringLiteral("none") : QStringLiteral("camera ") + id;
}

ChannelHealth CameraBackend::health(int channel) const
{
    const auto slot = static_cast<size_t>(channel);
    ChannelHealth health;
    const GenICamCamera* camera = m_cameras[slot].get();
    if (!camera && !m_reopens[slot])
        return health;
    health.framesReceived = m_framesReceived[slot];
    health.newestCaptureUs = m_newestUs[slot];
    // Must be tested before the camera: during a reopening the slot's pointer is null, and
    // camera->silent() would dereference it.
    if (m_reopens[slot]) {
        health.state = ChannelHealth::State::Reopening;
        health.detail
            = QStringLiteral("camera %1 is lost and being opened again").arg(m_config.cameras[slot]);
    } else if (camera->silent()) {
        health.state = ChannelHealth::State::Lost;
        health.detail
            = QStringLiteral("camera %1 %2; the next grab opens it again")
                  .arg(m_config.cameras[slot],
                      camera->lost() ? QStringLiteral("is lost") : QStringLiteral("does not answer"));
    } else {
        health.state = ChannelHealth::State::Live;
    }
    return health;
}

bool CameraBackend::send(
    GenICamCamera& camera, BoardSetting setting, const BoardSettings& settings, QString& reason)
{
    switch (setting) {
    case BoardSetting::Exposure:
        return camera.setExposure(settings.exposureUs, reason);
    case BoardSetting::Offset:
        // A camera without a black level counts as having accepted, so that the offset can still
        // change on a board of mixed cameras.
        return !camera.hasBlackLevel() || camera.setBlackLevel(settings.offset, reason);
    case BoardSetting::TriggerMode:
        return camera.setTriggerMode(settings.triggerMode, m_config.triggerLine, reason);
    default:
        // Channel, image type and level are the front end's and the conversion's alone.
        return true;
    }
}

Outcome CameraBackend::apply(BoardSetting changed, const BoardSettings& settings)
{
    // If slot 1 of three refuses, slot 0 is sent the old value again, slot 2 is never asked, and
    // m_inForce stays as it was.
    for (size_t slot = 0; slot < m_cameras.size(); ++slot) {
        GenICamCamera* camera = m_cameras[slot].get();
        QString reason;
        // A silent camera is opened again by the next grab, with the settings in force then.
        if (!camera || camera->silent() || send(*camera, changed, settings, reason))
            continue;
        // Asked again after the send, because the camera may have stopped answering during it;
        // that is reported as a lost camera, not as a refusal.
        const int32_t code = camera->silent() ? CameraError::CameraLost : CameraError::SettingRefused;
        // The cameras changed before this one go back, so that every camera keeps the value in force.
        QString ignored;
        for (size_t back = 0; back < slot; ++back) {
            if (m_cameras[back] && !m_cameras[back]->silent())
                send(*m_cameras[back], changed, m_inForce, ignored);
        }
        return { code, reason };
    }
    // Also reached when a camera was skipped as silent or reopening; available() compares against
    // this value when that camera returns.
    m_inForce = settings;
    return {};
}

int64_t CameraBackend::grabBoundUs(const BoardSettings& settings) const
{
    return GrabTimeout::us(
        settings.triggerMode, settings.exposureUs, m_config.grabMarginUs, m_config.triggerTimeoutUs);
}

int32_t CameraBackend::timeoutCode(GenICamCamera& camera, int32_t triggerMode) const
{
    // In external trigger mode a missing frame may just mean that no pulse came, so the camera is
    // not marked silent and the next grab uses it as it is. In the other modes marking it makes
    // the next grab reopen it.
    if (camera.lost())
        return CameraError::CameraLost;
    if (triggerMode == 2)
        return BoardError::TriggerTimeout;
    // Free running or just triggered, a camera that answers sends a frame within the bound.
    camera.markSilent();
    return CameraError::FrameTimeout;
}

CameraReopen::Configure CameraBackend::configureWith(const BoardSettings& settings) const
{
    // Captures copies and not this, because the function runs on the reopening's thread, which may
    // outlive the backend.
    return [settings, line = m_config.triggerLine](GenICamCamera& camera) {
        QString reason;
        if (!camera.setExposure(settings.exposureUs, reason))
            return reason;
        if (camera.hasBlackLevel() && !camera.setBlackLevel(settings.offset, reason))
            return reason;
        // Mode 0 is not sent here; a change to 0 made during the reopening is sent by available().
        if (settings.triggerMode != 0 && !camera.setTriggerMode(settings.triggerMode, line, reason))
            return reason;
        return QString();
    };
}

bool CameraBackend::available(size_t slot, int64_t deadlineUs, QString& reason)
{
    std::unique_ptr<GenICamCamera>& camera = m_cameras[slot];
    // A camera that failed is not waited for again: it is opened anew, which also frees it from a
    // connection that Aravis or the camera itself has given up on.
    if (camera && !camera->silent())
        return true;
    if (!m_reopens[slot]) {
        // Keeps the same settings that configureWith() copies, so that changes made during the
        // reopening can be told apart later. Moving the camera out leaves the slot null until a
        // new one arrives.
        m_reopenSettings[slot] = m_inForce;
        m_reopens[slot] = std::make_unique<CameraReopen>(
            std::move(camera), m_config.cameras[slot], m_opener, configureWith(m_inForce));
    }
    QString attempt;
    // If the deadline passes first, the reopening stays in m_reopens, and the next grab waits on
    // the same one instead of starting over.
    std::unique_ptr<GenICamCamera> reopened = m_reopens[slot]->wait(deadlineUs, attempt);
    if (!reopened) {
        reason = QStringLiteral("Grab failed: camera %1 is lost and being opened again%2")
                     .arg(m_config.cameras[slot],
                         attempt.isEmpty() ? QString() : QStringLiteral(" (last attempt: %1)").arg(attempt));
        return false;
    }
    m_reopens[slot].reset();
    camera = std::move(reopened);
    // Settings changed while it was away reach it now.
    const BoardSettings& given = m_reopenSettings[slot];
    // Sends only what differs: configured with exposure 5000 while 8000 is now in force, the
    // camera gets the exposure alone.
    for (BoardSetting setting : { BoardSetting::Exposure, BoardSetting::Offset, BoardSetting::TriggerMode }) {
        const bool changed = (setting == BoardSetting::Exposure && given.exposureUs != m_inForce.exposureUs)
            || (setting == BoardSetting::Offset && given.offset != m_inForce.offset)
            || (setting == BoardSetting::TriggerMode && given.triggerMode != m_inForce.triggerMode);
        if (changed && !send(*camera, setting, m_inForce, reason)) {
            reason = QStringLiteral("Grab failed: %1").arg(reason);
            return false;
        }
    }
    return true;
}

Outcome CameraBackend::capture(
    const std::vector<int>& channels, const BoardSettings& settings, std::vector<CapturedFrame>& frames)
{
    // Pairs each place in the caller's list with its slot: channels {2, 0} give {0, 2} and {1, 0}.
    // Channels without a camera are left out and their entry in frames is not touched, so frames
    // must already have an entry per channel.
    std::vector<Capture> all;
    for (size_t i = 0; i < channels.size(); ++i) {
        const auto slot = static_cast<size_t>(channels[i]);
        if (m_cameras[slot] || m_reopens[slot])
            all.push_back({ i, slot });
    }
    return captureAll(all, settings, frames);
}

Outcome CameraBackend::captureAll(
    const std::vector<Capture>& all, const BoardSettings& settings, std::vector<CapturedFrame>& frames)
{
    // One deadline covers reopening, triggering and waiting for all cameras, so their waits do not
    // add up.
    const int64_t deadline = g_get_monotonic_time() + grabBoundUs(settings);
    for (const Capture& capture : all) {
        if (QString reason; !available(capture.slot, deadline, reason))
            return { CameraError::CameraLost, reason };
    }
    // Done before the triggers, since flushing after them could discard the very frame that was
    // asked for.
    for (const Capture& capture : all)
        m_cameras[capture.slot]->flush();
    // All cameras are triggered before any frame is awaited, so that no camera's exposure starts
    // only after another's frame has arrived.
    for (const Capture& capture : all) {
        if (settings.triggerMode != 1)
            break;
        // Waits for the camera's answer no later than the grab's own deadline.
        const Outcome triggered = m_cameras[capture.slot]->softwareTrigger(deadline);
        if (triggered.code != 0)
            return { triggered.code, QStringLiteral("Grab failed: %1").arg(triggered.reason) };
    }
    for (const Capture& capture : all) {
        GenICamCamera& camera = *m_cameras[capture.slot];
        std::shared_ptr<ImageFrame> frame;
        Outcome outcome = camera.waitFrame(deadline, frame, settings.triggerMode == 1);
        // The general timeout is narrowed to what the trigger mode and the camera's state say; the
        // reason text stays.
        if (outcome.code == CameraError::FrameTimeout)
            outcome.code = timeoutCode(camera, settings.triggerMode);
        if (outcome.code != 0)
            return { outcome.code, QStringLiteral("Grab failed: %1").arg(outcome.reason) };
        frame->captureTimeUs = g_get_monotonic_time();
        camera.markAnswering();
        // Counted per camera, so frames taken before a later camera fails the grab still show in
        // health().
        ++m_framesReceived[capture.slot];
        m_newestUs[capture.slot] = frame->captureTimeUs;
        // The camera's own black level took the offset; without one the front end applies it.
        frames[capture.index] = { std::move(frame),
            camera.hasBlackLevel() ? CapturedFrame::Levels::OffsetApplied : CapturedFrame::Levels::Raw };
    }
    return {};
}
