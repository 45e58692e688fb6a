/*
 * Simulates a board whose frames come from a recorded series or from per-channel patterns, black
 * images or replayed files. open parses the configuration, prepares the sources and resets the
 * counters; capture then plans a time, waits on the board clock, applies injected faults and fills
 * pooled frames. m_grabCount numbers the attempts, failed ones included, and drives the faults,
 * while m_frameNumber advances on success and picks the picture content. A series takes its own
 * path through captureSeries, where the set is consumed at the very end.
 */
#include "SimulatedBackend.h"

#include "BoardError.h"
#include "LevelTable.h"
#include "PackedBits.h"
#include "SimulatedConfigParser.h"
#include "SimulatedError.h"
#include "SteadyBoardClock.h"

#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <cstring>

// Members are initialised in declaration order, so m_ownClock has to be declared before m_clock,
// which is bound to the object it owns.
SimulatedBackend::SimulatedBackend()
    : m_ownClock(std::make_unique<SteadyBoardClock>())
    , m_clock(*m_ownClock)
{
}

// Leaves m_ownClock empty; waits and stamps then follow the clock passed in.
SimulatedBackend::SimulatedBackend(BoardClock& clock)
    : m_clock(clock)
{
}

SimulatedBackend::~SimulatedBackend() = default;

// Drops the frames, images and series held for the open board. m_config keeps its values, so code
// that looks at it after a close must also test m_open, as seriesEnded does.
void SimulatedBackend::close()
{
    for (auto& pool : m_pools)
        pool.clear();
    for (auto& replay : m_replays)
        replay = ReplaySource();
    m_series.close();
    m_faults = FaultInjector();
    m_open = false;
}

Outcome SimulatedBackend::open(const IniFile& file, BoardDescription& description)
{
    if (Outcome parsed = SimulatedConfigParser::parse(file, m_config); parsed.failed())
        return parsed;
    // Tested before any image is loaded, so a configured open error does not depend on the files
    // being readable.
    if (m_config.faults.openError != 0) {
        return { m_config.faults.openError,
            QStringLiteral("Open fails with error %1 (faults/open_error)").arg(m_config.faults.openError) };
    }
    if (m_config.series.given()) {
        if (Outcome series = m_series.open(m_config.series, description.notes); series.failed())
            return series;
        // Has to run before the description, the frame clock and the pattern generator are set up,
        // because it overwrites the configuration values they are built from.
        takeSeriesBoard();
    } else if (Outcome replays = loadReplays(); replays.failed()) {
        return replays;
    }
    description.boardType = m_config.boardType;
    description.pairFactor = m_config.pairFactor;
    description.binLevel = m_config.binLevel;
    description.exposureUs = m_config.exposureUs;
    description.offset = m_config.offset;
    m_faults = FaultInjector(m_config.faults);
    // The frame clock starts from the current time, after the sources are loaded, so loading time
    // does not count as elapsed frame periods.
    m_frameClock = FrameClock(
        { m_config.framePeriodUs, m_config.triggerPeriodUs, m_config.triggerTimeoutUs }, m_clock.nowUs());
    m_pattern = TestPatternGenerator(m_config.width, m_config.height);
    // Counting restarts with each successful open, so fault positions given as grab numbers are
    // relative to that open.
    m_grabCount = 0;
    m_frameNumber = 0;
    m_framesMade.fill(0);
    m_newestUs.fill(0);
    // Set last: when a closed board fails to open, it stays closed.
    m_open = true;
    return {};
}

Outcome SimulatedBackend::loadReplays()
{
    int64_t budget = ReplayLimits::kMaxPixels;
    for (size_t slot = 0; slot < m_replays.size(); ++slot) {
        const ChannelConfig& channel = m_config.channels[slot];
        // Slots with another source keep an empty replay, which fillChannel does not touch for
        // them.
        if (channel.source != ChannelConfig::Source::Replay)
            continue;
        if (Outcome loaded = m_replays[slot].load(channel.images, m_config.width, m_config.height, budget);
            loaded.failed())
            return loaded;
    }
    return {};
}

// The recording gives the board's type, size and power-on values (its first line's settings);
// the file may not give them too (SimulatedConfigParser).
void SimulatedBackend::takeSeriesBoard()
{
    const RecordedSeries& series = m_series.series();
    m_config.boardType = series.boardType;
    m_config.width = series.size.width();
    m_config.height = series.size.height();
    m_config.binLevel = series.firstSettings.binLevel;
    m_config.exposureUs = series.firstSettings.exposureUs;
    m_config.offset = series.firstSettings.offset;
}

// Whether a plan is ended depends on the sets taken and not on the time, so 0 serves as the time
// here. The test of m_open comes first because a closed series has an empty schedule, which also
// reports ended, and endReason would then look for a last set that is not there.
bool SimulatedBackend::seriesEnded() const
{
    return m_open && m_config.series.given() && m_series.plan(0).ended;
}

// The channels share one size, taken from the configuration or from the series.
QSize SimulatedBackend::frameSize(int channel) const
{
    (void)channel;
    return { m_config.width, m_config.height };
}

QString SimulatedBackend::source(int channel) const
{
    if (m_config.series.given())
        return m_series.source();
    const ChannelConfig& config = m_config.channels[static_cast<size_t>(channel)];
    switch (config.source) {
    case ChannelConfig::Source::Pattern:
        return QStringLiteral("pattern");
    case ChannelConfig::Source::Black:
        return QStringLiteral("black");
    case ChannelConfig::Source::Replay:
        // Leaves the switch to build the list of file names below, without their folders.
        break;
    }
    QStringList names;
    for (const QString& image : config.images)
        names.append(QFileInfo(image).fileName());
    return QStringLiteral("replay ") + names.join(QStringLiteral(", "));
}

ChannelHealth SimulatedBackend::health(int channel) const
{
    ChannelHealth health;
    // A closed board reports the default health, with none of the counts left from an earlier
    // open.
    if (!m_open)
        return health;
    const auto slot = static_cast<size_t>(channel);
    health.framesReceived = m_framesMade[slot];
    // For a series this is the stamp of the channel's own frame, otherwise the time shared by the
    // whole grab.
    health.newestCaptureUs = m_newestUs[slot];
    // The board makes a frame for each grab, so none is ever dropped; the last grab tells.
    if (m_faults.sourceLost(m_grabCount)) {
        // A lost source takes precedence over an ended series, matching capture, which tests for
        // the loss before it asks the series for a plan.
        health.state = ChannelHealth::State::Lost;
        health.detail = QStringLiteral("source lost (faults/source_lost_for); back from grab %1")
                            .arg(m_faults.sourceBackAt());
    } else if (seriesEnded()) {
        health.state = ChannelHealth::State::Lost;
        health.detail = m_series.endReason();
    } else {
        health.state = ChannelHealth::State::Live;
    }
    return health;
}

void SimulatedBackend::beforeCall(const char* operation, bool open)
{
    // Only an open board has a file that asks for a failing call.
    if (open)
        m_faults.check(operation);
}

// Gives the time a grab may have to wait, from the same settings that capture plans with. A series
// ignores the trigger mode, since its recorded timing decides.
int64_t SimulatedBackend::grabBoundUs(const BoardSettings& settings) const
{
    if (m_config.series.given())
        return m_series.longestWaitUs();
    if (m_config.framePeriodUs <= 0)
        return 0;
    switch (settings.triggerMode) {
    case 1:
        return settings.exposureUs;
    case 2:
        // The trigger may come at the very end of the timeout, with the exposure still to follow:
        // 1000000 and 10000 give 1010000.
        return m_config.triggerTimeoutUs + settings.exposureUs;
    default:
        return m_config.framePeriodUs;
    }
}

// Expects frames to have at least as many elements as channels, since results are stored by index.
// Entry i belongs to channels[i], so the order of the request is kept.
Outcome SimulatedBackend::capture(
    const std::vector<int>& channels, const BoardSettings& settings, std::vector<CapturedFrame>& frames)
{
    // Counted before anything can fail, so the fault checks and the messages below see this grab's
    // own number, the first being 1.
    ++m_grabCount;
    // A lost source sends nothing to wait for: the grab fails at once.
    if (m_faults.sourceLost(m_grabCount)) {
        QStringList lost;
        for (int channel : channels)
            lost << QString::number(channel);
        return { SimulatedError::SourceLost,
            QStringLiteral("Grab %1 failed: channel %2: source lost (faults/source_lost_after, "
                           "source_lost_for); it is back from grab %3")
                .arg(m_grabCount)
                .arg(lost.join(QStringLiteral(", ")))
                .arg(m_faults.sourceBackAt()) };
    }
    if (m_config.series.given())
        return captureSeries(channels, settings, frames);
    const FrameClock::Plan plan
        = m_frameClock.plan(settings.triggerMode, settings.exposureUs, m_clock.nowUs());
    // The wait comes before the timeout is reported, so a grab without a trigger takes its time
    // before it fails.
    m_clock.waitUntilUs(plan.readyAtUs);
    if (plan.timedOut) {
        return { BoardError::TriggerTimeout,
            QStringLiteral("Grab failed: no external trigger within %1 us").arg(m_config.triggerTimeoutUs) };
    }
    // Checked after the wait, so an injected failure takes as long as a good grab. m_frameNumber
    // stays as it is, and the next good grab shows the picture this one would have shown.
    if (const int32_t injected = m_faults.grabError(m_grabCount))
        return { injected,
            QStringLiteral("Grab %1 fails with error %2 (faults)").arg(m_grabCount).arg(injected) };
    // Read once after the wait, so the frames of one grab carry the same stamp.
    const int64_t capturedAtUs = m_clock.nowUs();
    const auto content = static_cast<ImageContent>(settings.imageType);
    for (size_t i = 0; i < channels.size(); ++i) {
        const auto slot = static_cast<size_t>(channels[i]);
        std::shared_ptr<ImageFrame> frame = m_pools[slot].acquire(m_config.width, m_config.height, content);
        frame->captureTimeUs = capturedAtUs;
        fillChannel(channels[i], settings, *frame);
        ++m_framesMade[slot];
        m_newestUs[slot] = capturedAtUs;
        frames[i] = { std::move(frame), CapturedFrame::Levels::Final };
    }
    // Advanced after the loop, so the channels of one grab are rendered with the same frame
    // number.
    ++m_frameNumber;
    return {};
}

// The planned set's frames, once its last frame is due; a series that stops fails at once after its
// last set. An injected error takes no set: the next grab gets it.
Outcome SimulatedBackend::captureSeries(
    const std::vector<int>& channels, const BoardSettings& settings, std::vector<CapturedFrame>& frames)
{
    // The plan is only a proposal: returning before take leaves the set in place for the next
    // grab.
    const SeriesSchedule::Plan plan = m_series.plan(m_clock.nowUs());
    if (plan.ended)
        return { SimulatedError::SeriesEnded,
            QStringLiteral("Grab %1 failed: %2").arg(QString::number(m_grabCount), m_series.endReason()) };
    m_clock.waitUntilUs(plan.readyAtUs);
    if (const int32_t injected = m_faults.grabError(m_grabCount))
        return { injected,
            QStringLiteral("Grab %1 fails with error %2 (faults)").arg(m_grabCount).arg(injected) };
    const auto content = static_cast<ImageContent>(settings.imageType);
    for (size_t i = 0; i < channels.size(); ++i) {
        const auto slot = static_cast<size_t>(channels[i]);
        std::shared_ptr<ImageFrame> frame = m_pools[slot].acquire(m_config.width, m_config.height, content);
        // A failure on a later channel leaves earlier entries of frames already replaced, so the
        // caller must not use frames after a failed grab. The set is not taken, and the next grab
        // tries it again.
        if (Outcome rendered = m_series.render(plan, channels[i], settings, *frame); rendered.failed())
            return { rendered.code,
                QStringLiteral("Grab %1 failed: %2").arg(QString::number(m_grabCount), rendered.reason) };
        frames[i] = { std::move(frame), CapturedFrame::Levels::Final };
    }
    // Counted once the whole set is there: a grab that failed on a file delivered nothing.
    for (size_t i = 0; i < channels.size(); ++i) {
        const auto slot = static_cast<size_t>(channels[i]);
        ++m_framesMade[slot];
        m_newestUs[slot] = frames[i].frame->captureTimeUs;
    }
    // Comes after the last return that can fail, so a set is used up just when its frames were
    // delivered.
    m_series.take(plan);
    ++m_frameNumber;
    return {};
}

// Builds one level table from exposure and offset and hands it to the channel's source. A plane
// the image type does not carry is passed as a null pointer, which tells the source to leave it
// out.
void SimulatedBackend::fillChannel(int channel, const BoardSettings& settings, ImageFrame& frame)
{
    // Each source writes the planes the frame carries itself, at about the cost of copying them.
    uint8_t* grey = frame.hasGrey() ? frame.grey.data() : nullptr;
    uint8_t* binary = frame.hasBinary() ? frame.binary.data() : nullptr;
    const bool triggered = settings.triggerMode == 1 || settings.triggerMode == 2;
    // Exposure changes brightness in trigger modes 1 and 2 alone: with a reference of 10000, an
    // exposure of 5000 gives a gain of 0.5. Converting to double first avoids an integer division
    // that would give 0.
    const double gain = triggered ? double(settings.exposureUs) / double(m_config.exposureReferenceUs) : 1.0;
    const LevelTable table(gain, settings.offset);
    switch (m_config.channels[static_cast<size_t>(channel)].source) {
    case ChannelConfig::Source::Replay:
        m_replays[static_cast<size_t>(channel)].render(m_frameNumber, table, settings.binLevel, grey, binary);
        break;
    case ChannelConfig::Source::Black:
        // Black is level 0 passed through the table, so a positive offset makes the plane brighter
        // than 0.
        if (grey)
            std::memset(grey, table[0], frame.grey.size());
        // The image has a single level, so one comparison decides the whole plane. It is strict:
        // level 20 is above a bin level of 10, but not above 20. Clamping keeps the bin level
        // within the range of 8-bit levels.
        if (binary)
            PackedBits::fillPlane(
                binary, frame.width, frame.height, table[0] > std::clamp(settings.binLevel, 0, 255));
        break;
    case ChannelConfig::Source::Pattern:
        m_pattern.render(channel, m_frameNumber, table, settings.binLevel, grey, binary);
        break;
    }
}
