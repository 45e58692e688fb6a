/*
 * Carries out the board calls over a backend, with one settings record, one state and one error
 * outcome shared between them. Setters go through set, which swaps in a changed copy of the
 * settings only once the backend has accepted it; a refusal by the backend waits for the next
 * Grab. Open and Grab hand their outcome to settle, and GetErrorCode and GetErrorReason read it
 * back. A picture needs ConfFilePath, Open, AttachImage and then Grab, in that order; release
 * drops the bindings, so images must be attached again after a reopen.
 */
#include "BoardFrontEnd.h"

#include "BoardError.h"
#include "BoardLog.h"
#include "ChannelSelection.h"
#include "IniFileReader.h"
#include "LumoImage.h"

#include <algorithm>
#include <iterator>
#include <utility>

BoardFrontEnd::BoardFrontEnd(std::unique_ptr<BoardBackend> backend)
    : m_backend(std::move(backend))
{
}

BoardFrontEnd::~BoardFrontEnd() = default;

void BoardFrontEnd::report(QtMsgType kind, const QString& reason)
{
    // Stored before the sink runs, so a sink that asks for lastReason already gets this one. A
    // sink replaces the log; a reason never goes to both.
    m_lastReason = reason;
    if (m_sink)
        m_sink(reason);
    else if (kind == QtInfoMsg)
        qCInfo(lumoBoard).noquote() << reason;
    else
        qCWarning(lumoBoard).noquote() << reason;
}

void BoardFrontEnd::note(const QString& line)
{
    if (m_sink)
        m_sink(line);
    else
        qCInfo(lumoBoard).noquote() << line;
}

bool BoardFrontEnd::requireOpen(const char* operation)
{
    if (isOpen())
        return true;
    report(QtInfoMsg, QStringLiteral("%1 ignored: the board is not open").arg(QLatin1String(operation)));
    return false;
}

bool BoardFrontEnd::validSlot(const char* operation, int32_t channel)
{
    if (channel >= 0 && channel < BoardLimits::kChannelSlots)
        return true;
    report(QtWarningMsg,
        QStringLiteral("%1 refused: channel %2 is outside 0..3").arg(QLatin1String(operation)).arg(channel));
    return false;
}

void BoardFrontEnd::set(const char* operation, BoardSetting setting, int32_t value, BoardLimits::Range range,
    int32_t BoardSettings::*field)
{
    // The backend hears of the call before any check, so it is told even when the board is closed
    // or the value is out of range.
    m_backend->beforeCall(operation, isOpen());
    if (!requireOpen(operation))
        return;
    if (!range.contains(value)) {
        // An out-of-range value is only reported: m_refused stays as it was, so the next Grab
        // still runs with the old value. Offset 600, for example, is outside -512..511 and leaves
        // the offset in force.
        report(QtWarningMsg,
            QStringLiteral("%1(%2) refused: outside %3..%4, %5 kept")
                .arg(QLatin1String(operation))
                .arg(value)
                .arg(range.low)
                .arg(range.high)
                .arg(m_settings.*field));
        return;
    }
    // The backend judges a complete copy with one field changed. m_settings is replaced only after
    // it agrees, so a refused value never becomes visible to the getters or to a grab.
    BoardSettings next = m_settings;
    next.*field = value;
    const Outcome outcome = m_backend->apply(setting, next);
    if (outcome.failed()) {
        report(QtWarningMsg, outcome.reason);
        // Setters return nothing, so the refusal is kept for the next Grab to return as its error.
        // A later setter that succeeds does not clear it, and a second refusal overwrites the
        // first.
        m_refused = outcome;
        return;
    }
    m_settings = next;
}

void BoardFrontEnd::settle(const Outcome& outcome)
{
    // A success carries code 0 and an empty reason, so it wipes the error of the call before. A
    // failure with code 42 and no text reads "error 42".
    m_errorCode = outcome.code;
    m_errorReason.clear();
    if (outcome.failed()) {
        // Every non-zero code has its reason, even from a backend that gave none.
        m_errorReason
            = outcome.reason.isEmpty() ? QStringLiteral("error %1").arg(outcome.code) : outcome.reason;
    }
}

// Only remembers the path; an open board keeps its configuration until the next Open reads the
// file.
void BoardFrontEnd::ConfFilePath(const QString& path) { m_path = path; }

// Leaves the settings, the error code and the last reason alone, so they can still be read after a
// Close or a failed Open. Open calls this on a closed board too, so the backend's close must
// accept having nothing open.
void BoardFrontEnd::release()
{
    m_state = State::Closed;
    // The slots are plain pointers to images the caller owns; after this the board no longer
    // touches them, and the caller may destroy them.
    m_bound.fill(nullptr);
    m_refused = {};
    m_backend->close();
    m_stage.clear();
    for (SignalCheck& check : m_signal)
        check.reset();
}

void BoardFrontEnd::Open()
{
    release();
    settle(openBackend());
    // The outcome is settled before this second release, which closes whatever the failed open
    // left behind and does not disturb the error code.
    if (m_errorCode != 0) {
        release();
        return;
    }
    // The backend's file may ask Open itself to fail: the board is open, but the call throws.
    m_backend->beforeCall("Open", true);
}

Outcome BoardFrontEnd::openBackend()
{
    // Read once, here: the backend (and a board that chooses its backend by the file) only looks.
    const IniFile file = IniFileReader::read(m_path);
    // Filled in a local, so a failed open leaves m_description unchanged.
    BoardDescription description;
    Outcome outcome = m_backend->open(file, description);
    if (outcome.failed()) {
        report(QtWarningMsg, outcome.reason);
        return outcome;
    }
    m_description = description;
    // Each Open starts again from the BoardSettings defaults with three values from the
    // description; channel, modes and image type set before a reopen are lost.
    m_settings = BoardSettings {};
    m_settings.binLevel = description.binLevel;
    m_settings.exposureUs = description.exposureUs;
    m_settings.offset = description.offset;
    m_failedGrabs.fill(0);
    m_state = State::Open;
    for (const QString& line : description.notes)
        note(line);
    return {};
}

void BoardFrontEnd::Close()
{
    // A Close asked to fail still releases the board, so that a reopen is never blocked.
    try {
        m_backend->beforeCall("Close", isOpen());
    } catch (...) {
        release();
        throw;
    }
    release();
}

void BoardFrontEnd::GetErrorCode(int32_t& errorCode)
{
    m_backend->beforeCall("GetErrorCode", isOpen());
    // Reading does not clear the code; it stands until the next Open or Grab settles another.
    errorCode = m_errorCode;
}

void BoardFrontEnd::GetErrorReason(QString& reason) { reason = m_errorReason; }

void BoardFrontEnd::describe(const char* operation, int32_t BoardDescription::*field, int32_t& value)
{
    m_backend->beforeCall(operation, isOpen());
    // 0 on a closed board: no board, which the application refuses.
    value = isOpen() ? m_description.*field : 0;
}

void BoardFrontEnd::get(const char* operation, int32_t BoardSettings::*field, int32_t& value)
{
    // The values in force stay readable after Close, as the controls still show them.
    m_backend->beforeCall(operation, isOpen());
    value = m_settings.*field;
}

void BoardFrontEnd::GetPairFactor(int32_t& pairFactor)
{
    describe("GetPairFactor", &BoardDescription::pairFactor, pairFactor);
}

void BoardFrontEnd::GetBoardType(int32_t& boardType)
{
    describe("GetBoardType", &BoardDescription::boardType, boardType);
}

void BoardFrontEnd::SelectChannel(int32_t channel)
{
    set("SelectChannel", BoardSetting::Channel, channel, BoardLimits::kChannel, &BoardSettings::channel);
}

void BoardFrontEnd::GetOffset(int32_t& offset) { get("GetOffset", &BoardSettings::offset, offset); }

void BoardFrontEnd::SetOffset(int32_t offset)
{
    set("SetOffset", BoardSetting::Offset, offset, BoardLimits::kOffset, &BoardSettings::offset);
}

void BoardFrontEnd::GetExposure(int32_t& microseconds)
{
    get("GetExposure", &BoardSettings::exposureUs, microseconds);
}

void BoardFrontEnd::SetExposure(int32_t microseconds)
{
    set("SetExposure", BoardSetting::Exposure, microseconds, BoardLimits::kExposureUs,
        &BoardSettings::exposureUs);
}

void BoardFrontEnd::SetImageType(int32_t imageType)
{
    set("SetImageType", BoardSetting::ImageType, imageType, BoardLimits::kImageType,
        &BoardSettings::imageType);
}

void BoardFrontEnd::GetBinLevel(int32_t& level) { get("GetBinLevel", &BoardSettings::binLevel, level); }

void BoardFrontEnd::SetBinLevel(int32_t level)
{
    set("SetBinLevel", BoardSetting::BinLevel, level, BoardLimits::kBinLevel, &BoardSettings::binLevel);
}

void BoardFrontEnd::SetChannelMode(int32_t mode)
{
    set("SetChannelMode", BoardSetting::ChannelMode, mode, BoardLimits::kChannelMode,
        &BoardSettings::channelMode);
}

void BoardFrontEnd::SetTriggerMode(int32_t mode)
{
    set("SetTriggerMode", BoardSetting::TriggerMode, mode, BoardLimits::kTriggerMode,
        &BoardSettings::triggerMode);
}

void BoardFrontEnd::SetupImage(int32_t& channel, LumoImage& image)
{
    m_backend->beforeCall("SetupImage", isOpen());
    if (!requireOpen("SetupImage") || !validSlot("SetupImage", channel))
        return;
    // Sizes the image and makes it black but does not bind it: without AttachImage a grab passes
    // this channel over.
    const QSize size = m_backend->frameSize(channel);
    image.setFrame(ImageFrame::black(size.width(), size.height()));
}

void BoardFrontEnd::AttachImage(int32_t& channel, LumoImage& image)
{
    m_backend->beforeCall("AttachImage", isOpen());
    if (!requireOpen("AttachImage") || !validSlot("AttachImage", channel))
        return;
    // A second image on the same channel replaces the first, which then gets no more frames.
    m_bound[static_cast<size_t>(channel)] = &image;
    m_state = State::ImagesBound;
}

QString BoardFrontEnd::channelSource(int32_t channel) const
{
    // A query for display: a closed board or a bad slot gives an empty answer without reporting a
    // reason.
    if (!isOpen() || channel < 0 || channel >= BoardLimits::kChannelSlots)
        return {};
    return m_backend->source(channel);
}

ChannelHealth BoardFrontEnd::channelHealth(int32_t channel) const
{
    if (!isOpen() || channel < 0 || channel >= BoardLimits::kChannelSlots)
        return {};
    ChannelHealth health = m_backend->health(channel);
    health.failedGrabs = m_failedGrabs[static_cast<size_t>(channel)];
    health.state = SignalCheck::combined(health.state, m_signal[static_cast<size_t>(channel)].verdict());
    return health;
}

int64_t BoardFrontEnd::grabBoundUs() const { return isOpen() ? m_backend->grabBoundUs(m_settings) : 0; }

void BoardFrontEnd::Grab()
{
    m_backend->beforeCall("Grab", isOpen());
    settle(grabOnce());
}

Outcome BoardFrontEnd::refuseGrab(int32_t code, const QString& reason)
{
    report(QtWarningMsg, reason);
    return { code, reason };
}

Outcome BoardFrontEnd::grabOnce()
{
    if (!isOpen())
        return refuseGrab(BoardError::NotOpen, QStringLiteral("Grab refused: the board is not open"));
    // Taken out as it is reported, so one refused setting fails one Grab; the next one captures
    // with the old value still in force.
    if (m_refused.failed()) {
        const Outcome refused = std::exchange(m_refused, {});
        return refuseGrab(refused.code,
            QStringLiteral("Grab failed: the last setting was refused (%1)").arg(refused.reason));
    }
    const std::vector<int> selected = ChannelSelection::captured(
        m_settings.channelMode, m_settings.channel, BoardLimits::channelCount(m_description.boardType));
    // For example, type 7 has two channels, so mode 2 with channel 2 selects nothing and ends here
    // with code 203.
    if (selected.empty()) {
        return refuseGrab(BoardError::BadChannelSelection,
            QStringLiteral("Grab refused: channel mode %1 with channel %2 does not fit a %3-channel board")
                .arg(m_settings.channelMode)
                .arg(m_settings.channel)
                .arg(BoardLimits::channelCount(m_description.boardType)));
    }
    m_channels.clear();
    // Channels without an image are left out rather than refused: mode 2 on channel 0 with only
    // channel 1 bound captures channel 1 alone.
    std::copy_if(selected.begin(), selected.end(), std::back_inserter(m_channels),
        [&](int c) { return m_bound[static_cast<size_t>(c)] != nullptr; });
    if (m_channels.empty())
        return refuseGrab(BoardError::NoBoundImage,
            QStringLiteral("Grab refused: no image is bound to the captured channel"));
    // One empty entry per captured channel, matched by position and not by channel number: for
    // channels 2 and 3, entry 0 is channel 2 and entry 1 is channel 3.
    m_frames.assign(m_channels.size(), {});
    Outcome outcome = m_backend->capture(m_channels, m_settings, m_frames);
    if (outcome.failed()) {
        // The outcome covers the whole capture, so every channel in it counts a failure. Grabs
        // refused earlier, before the backend was asked, are not counted.
        for (int channel : m_channels)
            ++m_failedGrabs[static_cast<size_t>(channel)];
        report(QtWarningMsg, outcome.reason);
    } else {
        // Published only once every channel is captured, so that a failed grab changes no image.
        for (size_t i = 0; i < m_channels.size(); ++i) {
            const int channel = m_channels[i];
            // Judged on the source's picture, before the offset and the level the operator set.
            if (m_frames[i].frame)
                m_signal[static_cast<size_t>(channel)].feed(*m_frames[i].frame);
            // When the stage returns no frame, the bound image keeps the picture it had.
            if (std::shared_ptr<const ImageFrame> frame = m_stage.finish(channel, m_frames[i], m_settings))
                m_bound[static_cast<size_t>(channel)]->setFrame(std::move(frame));
        }
    }
    // The images hold the frames now; a backend's pool may write a frame again once they let go.
    m_frames.clear();
    return outcome;
}
