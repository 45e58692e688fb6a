/*
 * Plays the part of a capture board from a parsed configuration file. Open loads the configuration
 * and replay images, setters store checked values, and a grab reads those values when it runs.
 * Grab checks the request, waits on the clock, then fills a pooled frame for each bound channel
 * and hands it to the image. Open and Grab leave their result in the error code, while refusals
 * also pass a reason to report. Since Open drops bound images and resets settings, images must be
 * attached and settings made after it.
 */
#include "SimulatedBoard.h"

#include "Binarizer.h"
#include "BoardConfigParser.h"
#include "BoardError.h"
#include "ChannelSelection.h"
#include "LevelTable.h"
#include "LumoImage.h"
#include "SteadyBoardClock.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

// The reference binds to the owned clock, so m_ownClock has to stay declared before m_clock in the
// class.
SimulatedBoard::SimulatedBoard()
    : m_ownClock(std::make_unique<SteadyBoardClock>())
    , m_clock(*m_ownClock)
{
}

SimulatedBoard::SimulatedBoard(BoardClock& clock)
    : m_clock(clock)
{
}

SimulatedBoard::~SimulatedBoard() = default;

void SimulatedBoard::report(const QString& reason)
{
    // Stored before the sink runs, so a sink that asks for lastReason() already gets this one.
    m_lastReason = reason;
    if (m_sink)
        m_sink(reason);
    else
        std::fprintf(stderr, "LumoVideo: %s\n", qPrintable(reason));
}

// Apart from Open and Close, callers run this before they change anything, so an injected throw
// leaves the board as it was.
void SimulatedBoard::faultCheck(const char* operation) const
{
    if (isOpen())
        m_faults.check(operation);
}

bool SimulatedBoard::requireOpen(const char* operation)
{
    if (isOpen())
        return true;
    report(QStringLiteral("%1 ignored: the board is not open").arg(QLatin1String(operation)));
    return false;
}

// Both limits are inclusive, and a refused value leaves target untouched: SetBinLevel(256) keeps
// the level that was set before.
bool SimulatedBoard::setInRange(
    const char* operation, int32_t value, int32_t low, int32_t high, int32_t& target)
{
    faultCheck(operation);
    if (!requireOpen(operation))
        return false;
    if (value < low || value > high) {
        report(QStringLiteral("%1(%2) refused: outside %3..%4, %5 kept")
                   .arg(QLatin1String(operation))
                   .arg(value)
                   .arg(low)
                   .arg(high)
                   .arg(target));
        return false;
    }
    target = value;
    return true;
}

// Guards the index into m_bound. The message spells the range out, so it has to change together
// with kChannelSlots.
bool SimulatedBoard::validSlot(const char* operation, int32_t channel)
{
    if (channel >= 0 && channel < BoardLimits::kChannelSlots)
        return true;
    report(
        QStringLiteral("%1 refused: channel %2 is outside 0..3").arg(QLatin1String(operation)).arg(channel));
    return false;
}

// Only remembers the path; an open board keeps its configuration until the next Open.
void SimulatedBoard::ConfFilePath(const QString& path) { m_path = path; }

// Settings, configuration and error code are left alone here. That lets Open keep the code of a
// failed attempt, and lets the setting getters answer after Close.
void SimulatedBoard::release()
{
    m_state = State::Closed;
    m_bound.fill(nullptr);
    for (auto& pool : m_pools)
        pool.clear();
    for (auto& replay : m_replays)
        replay = ReplaySource();
    m_faults = FaultInjector();
}

void SimulatedBoard::Open()
{
    // A reopen starts from a closed board, so nothing bound or loaded earlier survives, even if
    // the new file is refused.
    release();
    m_errorCode = openWith(m_path);
    if (m_errorCode != 0) {
        // A failure can come after some replays were loaded, so they are dropped again.
        release();
        return;
    }
    // The file asked Open itself to fail: the board is open, but the call reports failure.
    faultCheck("Open");
}

// Returns 0 or the first error code. The state turns Open only at the very end, so each early
// return leaves the board closed.
int32_t SimulatedBoard::openWith(const QString& path)
{
    const BoardConfigParser::Result parsed = BoardConfigParser::parse(path);
    if (parsed.code != 0) {
        report(parsed.reason);
        return parsed.code;
    }
    m_config = parsed.config;
    if (m_config.faults.openError != 0) {
        report(QStringLiteral("Open fails with error %1 (faults/open_error)").arg(m_config.faults.openError));
        return m_config.faults.openError;
    }
    if (const int32_t code = loadReplays())
        return code;
    // Channel, channel mode, trigger mode and image type return to the struct's defaults; the
    // other three come from the file.
    m_settings = Settings {};
    m_settings.binLevel = m_config.binLevel;
    m_settings.exposureUs = m_config.exposureUs;
    m_settings.offset = m_config.offset;
    m_faults = FaultInjector(m_config.faults);
    m_frameClock = FrameClock(
        { m_config.framePeriodUs, m_config.triggerPeriodUs, m_config.triggerTimeoutUs }, m_clock.nowUs());
    m_pattern = TestPatternGenerator(m_config.width, m_config.height);
    // One byte per pixel. The size of this plane also serves fillChannel as the pixel count, so it
    // must match the configured width and height. The factors are widened before they are
    // multiplied.
    m_scratch.assign(static_cast<size_t>(m_config.width) * static_cast<size_t>(m_config.height), 0);
    m_grabCount = 0;
    m_frameNumber = 0;
    m_state = State::Open;
    return 0;
}

int32_t SimulatedBoard::loadReplays()
{
    // Declared outside the loop so that all slots draw on one budget rather than each getting its
    // own.
    int64_t budget = BoardLimits::kMaxReplayPixels;
    for (size_t slot = 0; slot < m_replays.size(); ++slot) {
        const ChannelConfig& channel = m_config.channels[slot];
        if (channel.source != ChannelConfig::Source::Replay)
            continue;
        const ReplaySource::Result result
            = m_replays[slot].load(channel.images, m_config.width, m_config.height, budget);
        if (result.code != 0) {
            report(result.reason);
            return result.code;
        }
    }
    return 0;
}

void SimulatedBoard::Close()
{
    // A Close asked to fail still releases the board, so that a reopen is never blocked.
    const FaultInjector faults = isOpen() ? m_faults : FaultInjector();
    // This resets m_faults, which is why the check below works on the copy taken before.
    release();
    faults.check("Close");
}

// Gives the result of the last Open or Grab. A refused setter reports a reason but does not change
// this code.
void SimulatedBoard::GetErrorCode(int32_t& errorCode)
{
    faultCheck("GetErrorCode");
    errorCode = m_errorCode;
}

void SimulatedBoard::GetPairFactor(int32_t& pairFactor)
{
    faultCheck("GetPairFactor");
    // The configuration outlives Close, so the state is tested here to answer 0 on a closed board.
    pairFactor = isOpen() ? m_config.pairFactor : 0;
}

void SimulatedBoard::GetBoardType(int32_t& boardType)
{
    faultCheck("GetBoardType");
    boardType = isOpen() ? m_config.boardType : 0;
}

void SimulatedBoard::SelectChannel(int32_t channel)
{
    // Any number is kept: whether it fits the channel mode is known only at the next grab, since
    // the application sets the mode and the channel one after the other.
    faultCheck("SelectChannel");
    if (requireOpen("SelectChannel"))
        m_settings.channel = channel;
}

// Unlike the pair factor, this answers with the last stored value on a closed board, or the
// struct's default before the first good Open.
void SimulatedBoard::GetOffset(int32_t& offset)
{
    faultCheck("GetOffset");
    offset = m_settings.offset;
}

void SimulatedBoard::SetOffset(int32_t offset)
{
    setInRange("SetOffset", offset, -512, 511, m_settings.offset);
}

void SimulatedBoard::GetExposure(int32_t& microseconds)
{
    faultCheck("GetExposure");
    microseconds = m_settings.exposureUs;
}

void SimulatedBoard::SetExposure(int32_t microseconds)
{
    setInRange("SetExposure", microseconds, 1, 1000000, m_settings.exposureUs);
}

// The accepted range has to match ImageContent, because capture casts the number straight to that
// enum.
void SimulatedBoard::SetImageType(int32_t imageType)
{
    setInRange("SetImageType", imageType, 0, 2, m_settings.imageType);
}

void SimulatedBoard::GetBinLevel(int32_t& level)
{
    faultCheck("GetBinLevel");
    level = m_settings.binLevel;
}

void SimulatedBoard::SetBinLevel(int32_t level)
{
    setInRange("SetBinLevel", level, 0, 255, m_settings.binLevel);
}

void SimulatedBoard::SetChannelMode(int32_t mode)
{
    setInRange("SetChannelMode", mode, 1, 2, m_settings.channelMode);
}

void SimulatedBoard::SetTriggerMode(int32_t mode)
{
    setInRange("SetTriggerMode", mode, 0, 2, m_settings.triggerMode);
}

// Gives the image a black frame of the configured size without binding it; grabs reach it only
// after AttachImage.
void SimulatedBoard::SetupImage(int32_t& channel, LumoImage& image)
{
    faultCheck("SetupImage");
    if (!requireOpen("SetupImage") || !validSlot("SetupImage", channel))
        return;
    image.setFrame(ImageFrame::black(m_config.width, m_config.height));
}

void SimulatedBoard::AttachImage(int32_t& channel, LumoImage& image)
{
    faultCheck("AttachImage");
    if (!requireOpen("AttachImage") || !validSlot("AttachImage", channel))
        return;
    // A second image attached to the same slot replaces the first. Only the address is kept, so
    // the image must stay alive and in place while bound.
    m_bound[static_cast<size_t>(channel)] = &image;
    m_state = State::ImagesBound;
}

void SimulatedBoard::Grab()
{
    faultCheck("Grab");
    // When the fault check above throws, this line is not reached and the code of the previous
    // call remains.
    m_errorCode = grabOnce();
}

int32_t SimulatedBoard::grabOnce()
{
    if (!isOpen()) {
        report(QStringLiteral("Grab refused: the board is not open"));
        return BoardError::NotOpen;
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
    // One bound channel is enough; capture skips captured channels without an image.
    const bool anyBound = std::any_of(
        channels.begin(), channels.end(), [&](int c) { return m_bound[static_cast<size_t>(c)] != nullptr; });
    if (!anyBound) {
        report(QStringLiteral("Grab refused: no image is bound to the captured channel"));
        return BoardError::NoBoundImage;
    }
    // Refused grabs above use no number, but a timed-out one does: after a good grab 1 and a
    // timeout on 2, the next is 3. Faults are looked up by this number.
    ++m_grabCount;
    const FrameClock::Plan plan
        = m_frameClock.plan(m_settings.triggerMode, m_settings.exposureUs, m_clock.nowUs());
    // The wait comes before both failure checks, so a timeout or an injected error is reported
    // only once the planned time has passed.
    m_clock.waitUntilUs(plan.readyAtUs);
    if (plan.timedOut) {
        report(
            QStringLiteral("Grab failed: no external trigger within %1 us").arg(m_config.triggerTimeoutUs));
        return BoardError::TriggerTimeout;
    }
    if (const int32_t injected = m_faults.grabError(m_grabCount)) {
        report(QStringLiteral("Grab %1 fails with error %2 (faults)").arg(m_grabCount).arg(injected));
        return injected;
    }
    capture(channels);
    return 0;
}

void SimulatedBoard::capture(const std::vector<int>& channels)
{
    const auto content = static_cast<ImageContent>(m_settings.imageType);
    for (int channel : channels) {
        LumoImage* image = m_bound[static_cast<size_t>(channel)];
        if (!image)
            continue;
        std::shared_ptr<ImageFrame> frame
            = m_pools[static_cast<size_t>(channel)].acquire(m_config.width, m_config.height, content);
        fillChannel(channel, *frame);
        // Handed over only after it is filled, so the image does not receive a half-written frame.
        image->setFrame(frame);
    }
    // Advanced once per successful grab, after the loop, so channels captured together show the
    // same moment. Failed grabs do not move the pictures on.
    ++m_frameNumber;
}

void SimulatedBoard::fillChannel(int channel, ImageFrame& frame)
{
    // Grey levels land in the frame's grey plane, or in the board's scratch plane when the frame
    // carries the binarized plane alone.
    uint8_t* levels = frame.hasGrey() ? frame.grey.data() : m_scratch.data();
    const size_t pixels = m_scratch.size();
    const bool triggered = m_settings.triggerMode == 1 || m_settings.triggerMode == 2;
    // Exposure affects brightness only in trigger modes 1 and 2: 5000 us against a reference of
    // 10000 gives gain 0.5. In other modes the gain stays 1.
    const double gain
        = triggered ? double(m_settings.exposureUs) / double(m_config.exposureReferenceUs) : 1.0;
    const LevelTable table(gain, m_settings.offset);
    switch (m_config.channels[static_cast<size_t>(channel)].source) {
    case ChannelConfig::Source::Replay:
        table.apply(m_replays[static_cast<size_t>(channel)].frame(m_frameNumber), levels, pixels);
        break;
    case ChannelConfig::Source::Black:
        // Black passes through the table too, so the offset applies to it as to other sources.
        std::memset(levels, table[0], pixels);
        break;
    case ChannelConfig::Source::Pattern:
        m_pattern.render(channel, m_frameNumber, levels);
        table.apply(levels, levels, pixels);
        break;
    }
    // The cut comes last, so the 1-bit plane is made from levels that already carry gain and
    // offset.
    if (frame.hasBinary())
        Binarizer::binarize(levels, frame.width, frame.height, m_settings.binLevel, frame.binary.data());
}
