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
    for (auto& camera : m_cameras)
        camera.reset();
}

BoardOutcome CameraBackend::open(const QString& path, BoardDescription& description)
{
    const CameraConfigParser::Result parsed = CameraConfigParser::parse(path);
    if (parsed.code != 0)
        return { parsed.code, parsed.reason };
    m_config = parsed.config;
    if (BoardOutcome opened = openCameras(); opened.failed())
        return opened;
    description.boardType = m_config.boardType();
    description.pairFactor = 1;
    description.binLevel = m_config.binLevel;
    description.offset = m_config.offset;
    return applyPowerOn(description);
}

BoardOutcome CameraBackend::openCameras()
{
    for (size_t slot = 0; slot < m_cameras.size(); ++slot) {
        if (m_config.cameras[slot].isEmpty())
            continue;
        GenICamCamera::Outcome outcome;
        m_cameras[slot] = GenICamCamera::open(m_config.cameras[slot], m_opener, outcome);
        if (!m_cameras[slot])
            return { outcome.code, outcome.reason };
    }
    return {};
}

BoardOutcome CameraBackend::applyPowerOn(BoardDescription& description)
{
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
    m_inForce = BoardSettings {};
    m_inForce.binLevel = description.binLevel;
    m_inForce.exposureUs = exposureUs;
    m_inForce.offset = description.offset;
    return {};
}

QSize CameraBackend::frameSize(int channel) const
{
    const GenICamCamera* sized = m_cameras[static_cast<size_t>(channel)].get();
    for (size_t slot = 0; !sized && slot < m_cameras.size(); ++slot)
        sized = m_cameras[slot].get();
    return sized ? QSize(sized->width(), sized->height()) : QSize();
}

bool CameraBackend::send(
    GenICamCamera& camera, BoardSetting setting, const BoardSettings& settings, QString& reason)
{
    switch (setting) {
    case BoardSetting::Exposure:
        return camera.setExposure(settings.exposureUs, reason);
    case BoardSetting::Offset:
        return !camera.hasBlackLevel() || camera.setBlackLevel(settings.offset, reason);
    case BoardSetting::TriggerMode:
        return camera.setTriggerMode(settings.triggerMode, m_config.triggerLine, reason);
    default:
        // Channel, image type and level are the front end's and the conversion's alone.
        return true;
    }
}

BoardOutcome CameraBackend::apply(BoardSetting changed, const BoardSettings& settings)
{
    for (size_t slot = 0; slot < m_cameras.size(); ++slot) {
        GenICamCamera* camera = m_cameras[slot].get();
        QString reason;
        if (!camera || send(*camera, changed, settings, reason))
            continue;
        const int32_t code = camera->silent() ? CameraError::CameraLost : CameraError::SettingRefused;
        // The cameras changed before this one go back, so that every camera keeps the value in force.
        QString ignored;
        for (size_t back = 0; back < slot; ++back) {
            if (m_cameras[back] && !m_cameras[back]->silent())
                send(*m_cameras[back], changed, m_inForce, ignored);
        }
        return { code, reason };
    }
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
    if (camera.lost())
        return CameraError::CameraLost;
    if (triggerMode == 2)
        return BoardError::TriggerTimeout;
    // Free running or just triggered, a camera that answers sends a frame within the bound.
    camera.markSilent();
    return CameraError::FrameTimeout;
}

bool CameraBackend::unavailable(const GenICamCamera& camera, int32_t triggerMode)
{
    // A free-running camera is only listened to, so a silent one may be waited for again.
    return camera.lost() || (camera.silent() && triggerMode != 0);
}

BoardOutcome CameraBackend::capture(const std::vector<int>& channels, const BoardSettings& settings,
    std::vector<std::shared_ptr<const ImageFrame>>& frames)
{
    std::vector<Capture> all;
    for (size_t i = 0; i < channels.size(); ++i) {
        if (GenICamCamera* camera = m_cameras[static_cast<size_t>(channels[i])].get())
            all.push_back({ i, camera });
    }
    return captureAll(all, settings, frames);
}

BoardOutcome CameraBackend::captureAll(const std::vector<Capture>& all, const BoardSettings& settings,
    std::vector<std::shared_ptr<const ImageFrame>>& frames)
{
    for (const Capture& capture : all) {
        if (unavailable(*capture.camera, settings.triggerMode))
            return { CameraError::CameraLost,
                QStringLiteral("Grab failed: camera %1 is lost").arg(capture.camera->id()) };
    }
    const int64_t deadline = g_get_monotonic_time() + grabBoundUs(settings);
    for (const Capture& capture : all)
        capture.camera->flush();
    for (const Capture& capture : all) {
        if (settings.triggerMode != 1)
            break;
        // Waits for the camera's answer no later than the grab's own deadline.
        const GenICamCamera::Outcome triggered = capture.camera->softwareTrigger(deadline);
        if (triggered.code != 0)
            return { triggered.code, QStringLiteral("Grab failed: %1").arg(triggered.reason) };
    }
    const auto content = static_cast<ImageContent>(settings.imageType);
    for (const Capture& capture : all) {
        GenICamCamera& camera = *capture.camera;
        const int32_t softwareOffset = camera.hasBlackLevel() ? 0 : settings.offset;
        const auto convert = [&](const MonoFrameConverter::Source& source) {
            return MonoFrameConverter::convert(source, content, softwareOffset, settings.binLevel);
        };
        std::shared_ptr<ImageFrame> frame;
        GenICamCamera::Outcome outcome
            = camera.waitFrame(deadline, convert, frame, settings.triggerMode == 1);
        if (outcome.code == CameraError::FrameTimeout)
            outcome.code = timeoutCode(camera, settings.triggerMode);
        if (outcome.code != 0)
            return { outcome.code, QStringLiteral("Grab failed: %1").arg(outcome.reason) };
        frame->captureTimeUs = g_get_monotonic_time();
        camera.markAnswering();
        frames[capture.index] = std::move(frame);
    }
    return {};
}
