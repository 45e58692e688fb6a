#include "CameraBoard.h"

#include "BoardError.h"
#include "CameraConfigParser.h"
#include "CameraError.h"
#include "ChannelSelection.h"
#include "GrabTimeout.h"
#include "LumoImage.h"

#include <glib.h>

#include <cstdio>

CameraBoard::CameraBoard(GenICamCamera::Opener opener)
    : m_opener(std::move(opener))
{
}

CameraBoard::~CameraBoard() = default;

void CameraBoard::report(const QString& reason)
{
    m_lastReason = reason;
    if (m_sink)
        m_sink(reason);
    else
        std::fprintf(stderr, "LumoVideo: %s\n", qPrintable(reason));
}

bool CameraBoard::requireOpen(const char* operation)
{
    if (m_open)
        return true;
    report(QStringLiteral("%1 ignored: the board is not open").arg(QLatin1String(operation)));
    return false;
}

bool CameraBoard::inRange(const char* operation, int32_t value, int32_t low, int32_t high, int32_t kept)
{
    if (!requireOpen(operation))
        return false;
    if (value >= low && value <= high)
        return true;
    report(QStringLiteral("%1(%2) refused: outside %3..%4, %5 kept")
               .arg(QLatin1String(operation))
               .arg(value)
               .arg(low)
               .arg(high)
               .arg(kept));
    return false;
}

void CameraBoard::refused(const GenICamCamera& camera, const QString& reason)
{
    report(reason);
    m_pendingError = camera.silent() ? CameraError::CameraLost : CameraError::SettingRefused;
}

void CameraBoard::ConfFilePath(const QString& path) { m_path = path; }

void CameraBoard::release()
{
    m_open = false;
    m_bound.fill(nullptr);
    for (auto& camera : m_cameras)
        camera.reset();
    m_pendingError = 0;
}

void CameraBoard::Open()
{
    release();
    m_errorCode = openWith(m_path);
    if (m_errorCode != 0)
        release();
}

int32_t CameraBoard::openWith(const QString& path)
{
    const CameraConfigParser::Result parsed = CameraConfigParser::parse(path);
    if (parsed.code != 0) {
        report(parsed.reason);
        return parsed.code;
    }
    m_config = parsed.config;
    for (size_t slot = 0; slot < m_cameras.size(); ++slot) {
        if (m_config.cameras[slot].isEmpty())
            continue;
        GenICamCamera::Outcome outcome;
        m_cameras[slot] = GenICamCamera::open(m_config.cameras[slot], m_opener, outcome);
        if (!m_cameras[slot]) {
            report(outcome.reason);
            return outcome.code;
        }
    }
    m_settings = Settings {};
    m_settings.binLevel = m_config.binLevel;
    m_settings.offset = m_config.offset;
    if (const int32_t code = applyPowerOn())
        return code;
    m_open = true;
    return 0;
}

int32_t CameraBoard::applyPowerOn()
{
    m_settings.exposureUs = m_config.exposureUs;
    QString reason;
    for (auto& camera : m_cameras) {
        if (!camera)
            continue;
        // Without a power-on exposure every camera takes the first camera's own.
        if (m_settings.exposureUs <= 0 && !camera->exposure(m_settings.exposureUs))
            m_settings.exposureUs = Settings {}.exposureUs;
        if (!camera->setExposure(m_settings.exposureUs, reason))
            break;
        if (camera->hasBlackLevel() && !camera->setBlackLevel(m_settings.offset, reason))
            break;
    }
    if (reason.isEmpty())
        return 0;
    report(reason);
    return CameraError::FeatureRefusedAtOpen;
}

void CameraBoard::Close() { release(); }

void CameraBoard::GetErrorCode(int32_t& errorCode) { errorCode = m_errorCode; }

void CameraBoard::GetPairFactor(int32_t& pairFactor) { pairFactor = m_open ? 1 : 0; }

void CameraBoard::GetBoardType(int32_t& boardType) { boardType = m_open ? m_config.boardType() : 0; }

void CameraBoard::SelectChannel(int32_t channel)
{
    // Whether the number fits the channel mode is decided at the grab, as on the simulated board.
    if (requireOpen("SelectChannel"))
        m_settings.channel = channel;
}

void CameraBoard::GetOffset(int32_t& offset) { offset = m_settings.offset; }

void CameraBoard::SetOffset(int32_t offset)
{
    if (!inRange("SetOffset", offset, -512, 511, m_settings.offset))
        return;
    QString reason;
    for (auto& camera : m_cameras) {
        if (camera && camera->hasBlackLevel() && !camera->setBlackLevel(offset, reason))
            return refused(*camera, reason);
    }
    m_settings.offset = offset;
}

void CameraBoard::GetExposure(int32_t& microseconds) { microseconds = m_settings.exposureUs; }

void CameraBoard::SetExposure(int32_t microseconds)
{
    if (!inRange("SetExposure", microseconds, 1, 1000000, m_settings.exposureUs))
        return;
    QString reason;
    for (auto& camera : m_cameras) {
        if (camera && !camera->setExposure(microseconds, reason))
            return refused(*camera, reason);
    }
    m_settings.exposureUs = microseconds;
}

void CameraBoard::SetImageType(int32_t imageType)
{
    if (inRange("SetImageType", imageType, 0, 2, m_settings.imageType))
        m_settings.imageType = imageType;
}

void CameraBoard::GetBinLevel(int32_t& level) { level = m_settings.binLevel; }

void CameraBoard::SetBinLevel(int32_t level)
{
    if (inRange("SetBinLevel", level, 0, 255, m_settings.binLevel))
        m_settings.binLevel = level;
}

void CameraBoard::SetChannelMode(int32_t mode)
{
    if (inRange("SetChannelMode", mode, 1, 2, m_settings.channelMode))
        m_settings.channelMode = mode;
}

void CameraBoard::SetTriggerMode(int32_t mode)
{
    if (!inRange("SetTriggerMode", mode, 0, 2, m_settings.triggerMode))
        return;
    m_settings.triggerMode = mode;
    QString reason;
    for (auto& camera : m_cameras) {
        if (camera && !camera->setTriggerMode(mode, m_config.triggerLine, reason))
            return refused(*camera, reason);
    }
}

void CameraBoard::SetupImage(int32_t& channel, LumoImage& image)
{
    if (!requireOpen("SetupImage"))
        return;
    if (channel < 0 || channel >= CameraConfig::kChannelSlots) {
        report(QStringLiteral("SetupImage refused: channel %1 is outside 0..3").arg(channel));
        return;
    }
    // A channel without a camera is black at the size of the first camera.
    const GenICamCamera* sized = m_cameras[static_cast<size_t>(channel)].get();
    for (size_t slot = 0; !sized && slot < m_cameras.size(); ++slot)
        sized = m_cameras[slot].get();
    image.setFrame(ImageFrame::black(sized->width(), sized->height()));
}

void CameraBoard::AttachImage(int32_t& channel, LumoImage& image)
{
    if (!requireOpen("AttachImage"))
        return;
    if (channel < 0 || channel >= CameraConfig::kChannelSlots) {
        report(QStringLiteral("AttachImage refused: channel %1 is outside 0..3").arg(channel));
        return;
    }
    m_bound[static_cast<size_t>(channel)] = &image;
}

void CameraBoard::Grab() { m_errorCode = grabOnce(); }

std::vector<CameraBoard::Capture> CameraBoard::captures(const std::vector<int>& channels) const
{
    std::vector<Capture> result;
    for (int channel : channels) {
        GenICamCamera* camera = m_cameras[static_cast<size_t>(channel)].get();
        if (camera && m_bound[static_cast<size_t>(channel)])
            result.push_back({ channel, camera });
    }
    return result;
}

int32_t CameraBoard::grabOnce()
{
    if (!m_open) {
        report(QStringLiteral("Grab refused: the board is not open"));
        return BoardError::NotOpen;
    }
    if (const int32_t pending = m_pendingError) {
        m_pendingError = 0;
        report(QStringLiteral("Grab failed: a camera refused the last setting (%1)").arg(m_lastReason));
        return pending;
    }
    const std::vector<int> channels
        = ChannelSelection::captured(m_settings.channelMode, m_settings.channel, m_config.channelCount());
    if (channels.empty()) {
        report(QStringLiteral("Grab refused: channel mode %1 with channel %2 does not fit a %3-channel board")
                   .arg(m_settings.channelMode)
                   .arg(m_settings.channel)
                   .arg(m_config.channelCount()));
        return BoardError::BadChannelSelection;
    }
    bool anyBound = false;
    for (int channel : channels)
        anyBound = anyBound || m_bound[static_cast<size_t>(channel)] != nullptr;
    if (!anyBound) {
        report(QStringLiteral("Grab refused: no image is bound to the captured channel"));
        return BoardError::NoBoundImage;
    }
    // Captured channels without a camera keep their black image.
    return captureAll(captures(channels));
}

int32_t CameraBoard::timeoutCode(GenICamCamera& camera) const
{
    if (camera.lost())
        return CameraError::CameraLost;
    if (m_settings.triggerMode == 2)
        return BoardError::TriggerTimeout;
    // Free running or just triggered, a camera that answers sends a frame within the bound.
    camera.markSilent();
    return CameraError::FrameTimeout;
}

bool CameraBoard::unavailable(const GenICamCamera& camera) const
{
    // A free-running camera is only listened to, so a silent one may be waited for again.
    return camera.lost() || (camera.silent() && m_settings.triggerMode != 0);
}

int32_t CameraBoard::captureAll(const std::vector<Capture>& all)
{
    for (const Capture& capture : all) {
        if (unavailable(*capture.camera)) {
            report(QStringLiteral("Grab failed: camera %1 is lost").arg(capture.camera->id()));
            return CameraError::CameraLost;
        }
    }
    const int64_t deadline = g_get_monotonic_time()
        + GrabTimeout::us(
            m_settings.triggerMode, m_settings.exposureUs, m_config.grabMarginUs, m_config.triggerTimeoutUs);
    for (const Capture& capture : all)
        capture.camera->flush();
    QString reason;
    for (const Capture& capture : all) {
        if (m_settings.triggerMode == 1 && !capture.camera->softwareTrigger(reason)) {
            // A camera without the command refuses a setting; one that did not answer is gone.
            report(reason);
            return capture.camera->silent() ? CameraError::CameraLost : CameraError::SettingRefused;
        }
    }
    const auto content = static_cast<ImageContent>(m_settings.imageType);
    std::vector<std::shared_ptr<ImageFrame>> frames(all.size());
    for (size_t i = 0; i < all.size(); ++i) {
        GenICamCamera& camera = *all[i].camera;
        const int32_t softwareOffset = camera.hasBlackLevel() ? 0 : m_settings.offset;
        const auto convert = [&](const MonoFrameConverter::Source& source) {
            return MonoFrameConverter::convert(source, content, softwareOffset, m_settings.binLevel);
        };
        GenICamCamera::Outcome outcome
            = camera.waitFrame(deadline, convert, frames[i], m_settings.triggerMode == 1);
        if (outcome.code == CameraError::FrameTimeout)
            outcome.code = timeoutCode(camera);
        if (outcome.code != 0) {
            report(QStringLiteral("Grab failed: %1").arg(outcome.reason));
            return outcome.code;
        }
        camera.markAnswering();
    }
    // Published only once every camera delivered, so that a failed grab changes no image.
    for (size_t i = 0; i < all.size(); ++i)
        m_bound[static_cast<size_t>(all[i].channel)]->setFrame(frames[i]);
    return 0;
}
