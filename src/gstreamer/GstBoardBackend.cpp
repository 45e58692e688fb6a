/*
 * Opens a pipeline from a parsed configuration and serves grabs from the frames that GStreamer's
 * threads leave in its FrameStore. open() runs its checks before start() builds the pipeline, and
 * close() hands that pipeline to m_release. capture() waits on the store with choose() as its
 * condition, which decides under the store's lock whether to wait on, fail or deliver. m_delivered
 * carries each channel's last delivered sequence from one grab to the next.
 */
#include "GstBoardBackend.h"

#include "DescriptorBudget.h"
#include "FramePairing.h"
#include "GstConfigParser.h"
#include "GstError.h"
#include "GstRuntime.h"
#include "SourceHealth.h"
#include "SourcePipeline.h"

#include <QStringList>
#include <chrono>
#include <glib.h>

namespace {

// The candidates of one channel: frames not delivered before (mode 0) or begun after the call
// (mode 1), oldest first.
std::vector<FrameStore::Stored> candidates(
    const FrameStore::Channel& channel, int32_t triggerMode, uint64_t delivered, int64_t callTimeUs)
{
    std::vector<FrameStore::Stored> found;
    for (const FrameStore::Stored& stored : channel.recent) {
        // With delivered at 7 and sequences 6, 7 and 8 stored, only 8 is fresh. Mode 1 ignores
        // delivered and also takes a frame whose capture time equals the call time.
        const bool fresh
            = triggerMode == 1 ? stored.frame->captureTimeUs >= callTimeUs : stored.sequence > delivered;
        if (fresh)
            found.push_back(stored);
    }
    return found;
}

} // namespace

GstBoardBackend::GstBoardBackend() = default;

GstBoardBackend::~GstBoardBackend() { close(); }

Outcome GstBoardBackend::open(const IniFile& file, BoardDescription& description)
{
    GstConfig config;
    if (Outcome parsed = GstConfigParser::parse(file, config); parsed.failed())
        return parsed;
    // The parse comes first, so a bad file is reported without this wait.
    if (!m_release.waitUntilReleased(kReleaseBound))
        return { GstError::SourceNotStarted,
            QStringLiteral("the sources of the last Open are still being let go after %1 ms (a device "
                           "that no longer answers?)")
                .arg(kReleaseBound.count()) };
    int sourced = 0;
    for (const QString& source : config.sources)
        sourced += source.isEmpty() ? 0 : 1;
    if (const QString shortfall = DescriptorBudget::shortfall(sourced); !shortfall.isEmpty())
        return { GstError::SourceNotStarted, shortfall };
    QString why;
    if (!GstRuntime::ensure(why))
        return { GstError::GStreamerUnavailable,
            QStringLiteral("GStreamer could not be initialised: %1").arg(why) };
    // Stored only after the checks above have passed, so an Open that fails in one of them leaves
    // the previous configuration in place.
    m_config = config;
    try {
        return start(description);
    } catch (const std::bad_alloc&) {
        // start() can throw before or after it assigns m_pipeline, so this lets go of whatever the
        // pointer holds by then.
        m_release.release(std::move(m_pipeline), kCloseBound);
        return { GstError::OpenMemoryBound, QStringLiteral("no memory left to build the sources' pipeline") };
    }
}

Outcome GstBoardBackend::start(BoardDescription& description)
{
    m_pipeline = std::make_unique<SourcePipeline>(m_config);
    // The timeout is cut to whole milliseconds before the margin is added: 2500999 us counts as
    // 2500 ms.
    const auto bound = std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::microseconds(m_config.startTimeoutUs))
        + kStartMargin;
    if (Outcome started = m_release.start(m_pipeline, bound); started.failed()) {
        m_release.release(std::move(m_pipeline), kCloseBound);
        return started;
    }
    // A FrameStore numbers its frames from 1, so marks left by an earlier Open could hide a new
    // store's first frames from mode 0 grabs.
    m_delivered.fill(0);
    description.boardType = m_config.boardType();
    description.pairFactor = 1;
    description.binLevel = m_config.binLevel;
    description.exposureUs = m_config.exposureUs;
    description.offset = m_config.offset;
    return {};
}

void GstBoardBackend::close() { m_release.release(std::move(m_pipeline), kCloseBound); }

QSize GstBoardBackend::frameSize(int) const { return { m_config.width, m_config.height }; }

QString GstBoardBackend::source(int channel) const
{
    const QString& description = m_config.sources[static_cast<size_t>(channel)];
    return description.isEmpty() ? QStringLiteral("none") : description;
}

ChannelHealth GstBoardBackend::health(int channel) const
{
    if (!m_pipeline || m_config.sources[static_cast<size_t>(channel)].isEmpty())
        return {};
    ChannelHealth health;
    const int64_t nowUs = g_get_monotonic_time();
    const int64_t steadyNowUs = FrameStore::nowUs();
    // The callback runs under the store's lock, so the channel and the pipeline are seen at the
    // same moment.
    m_pipeline->store().read(channel, [&](const FrameStore::Channel& c, const FrameStore::Channel& pipeline) {
        health = SourceHealth::of(c, pipeline, nowUs, steadyNowUs);
    });
    return health;
}

// Only a change of exposure reaches the pipeline, which must be open by then; capture() reads the
// trigger mode from the settings of each grab.
Outcome GstBoardBackend::apply(BoardSetting changed, const BoardSettings& settings)
{
    // Trigger mode 2 is accepted here and refused by every grab in it, so that the operator
    // sees why nothing comes as long as the mode is chosen.
    if (changed == BoardSetting::Exposure)
        m_pipeline->setExposure(settings.exposureUs);
    return {};
}

int64_t GstBoardBackend::grabBoundUs(const BoardSettings& settings) const
{
    switch (settings.triggerMode) {
    case 1:
        // A mode 1 frame has to begin after the call, so the exposure is added to the margin:
        // 20000 us and 500000 us give 520000 us.
        return int64_t { settings.exposureUs } + m_config.grabMarginUs;
    case 2:
        // capture() refuses mode 2 before it asks for a bound.
        return 0;
    default:
        return m_config.grabMarginUs;
    }
}

// Can run several times in one grab, so it changes no member; capture() moves m_delivered on once
// the grab has succeeded.
GstBoardBackend::Choice GstBoardBackend::choose(const std::vector<int>& sourced,
    const std::vector<FrameStore::Channel>& channels, const FrameStore::Channel& pipeline,
    int32_t triggerMode, int64_t callTimeUs) const
{
    Choice choice;
    // Code -1 means undecided: a return that leaves it in place keeps capture() waiting.
    choice.outcome.code = -1;
    if (pipeline.failure == FrameStore::Failure::Memory) {
        choice.outcome = { GstError::MemoryBound, pipeline.message };
        return choice;
    }
    if (pipeline.failure != FrameStore::Failure::None) {
        choice.outcome
            = { GstError::SourceLost, QStringLiteral("the pipeline stopped: %1").arg(pipeline.message) };
        return choice;
    }
    // found runs parallel to sourced. The first channel in that order that fails or has no
    // candidate ends the check.
    std::vector<std::vector<FrameStore::Stored>> found;
    for (int channel : sourced) {
        const FrameStore::Channel& c = channels[static_cast<size_t>(channel)];
        // Refused and Memory are tested before reopening, so that they keep their own codes even
        // while a rebuild is pending.
        if (c.failure == FrameStore::Failure::Refused) {
            choice.outcome = { GstError::ElementRefusedRunning, c.message };
            return choice;
        }
        if (c.failure == FrameStore::Failure::Memory) {
            choice.outcome = { GstError::MemoryBound, c.message };
            return choice;
        }
        // A lost source being built again fails the grab at once, with what it waits for.
        if (c.reopening) {
            choice.outcome = { GstError::SourceReopening,
                QStringLiteral("channel %1: %2")
                    .arg(channel)
                    .arg(SourceHealth::reopening(c, FrameStore::nowUs())) };
            return choice;
        }
        if (c.failure != FrameStore::Failure::None) {
            choice.outcome
                = { GstError::SourceLost, QStringLiteral("channel %1 lost: %2").arg(channel).arg(c.message) };
            return choice;
        }
        // A channel with a failure has returned above, so frames it still holds are not delivered.
        found.push_back(candidates(c, triggerMode, m_delivered[static_cast<size_t>(channel)], callTimeUs));
        // A still image's one frame is every grab's, taken as if it began with the grab.
        if (found.back().empty() && c.still && !c.recent.empty()) {
            // The mark goes on a copy; the store's own entry stays unmarked.
            FrameStore::Stored again = c.recent.back();
            again.still = true;
            found.back().push_back(again);
        }
        if (found.back().empty()) {
            // The end is reported only once no candidate is left, so frames stored before it are
            // still delivered. A channel that has not ended leaves -1, and the wait goes on.
            if (c.ended)
                choice.outcome = { GstError::EndOfStream,
                    QStringLiteral(
                        "channel %1: end of stream (the source ended; [sources] loop=1 replays it)")
                        .arg(channel) };
            return choice;
        }
    }
    if (found.size() == 2) {
        std::vector<int64_t> a;
        std::vector<int64_t> b;
        // A still image counts as taken at the call, so it is paired by the call time and not by
        // its old capture time.
        const auto timeOf = [&](const FrameStore::Stored& stored) {
            return stored.still ? callTimeUs : stored.frame->captureTimeUs;
        };
        for (const auto& stored : found[0])
            a.push_back(timeOf(stored));
        for (const auto& stored : found[1])
            b.push_back(timeOf(stored));
        // i and j index the two lists, which keep the order of found. Neither list is empty here,
        // because the loop above returns on an empty one.
        const auto [i, j] = FramePairing::closest(a, b);
        choice.chosen = { found[0][static_cast<size_t>(i)], found[1][static_cast<size_t>(j)] };
    } else {
        // One channel, or more than two, gives the newest candidate of each, with no matching of
        // times.
        for (const auto& channelFound : found)
            choice.chosen.push_back(channelFound.back());
    }
    choice.outcome = {};
    return choice;
}

Outcome GstBoardBackend::capture(
    const std::vector<int>& channels, const BoardSettings& settings, std::vector<CapturedFrame>& frames)
{
    if (settings.triggerMode == 2)
        return { GstError::ExternalTrigger,
            QStringLiteral(
                "Grab failed: external trigger mode needs a trigger line, which GStreamer sources lack") };
    // Channels without a source are not waited for, and their slots in frames stay as the caller
    // passed them.
    std::vector<int> sourced;
    for (int channel : channels) {
        if (!m_config.sources[static_cast<size_t>(channel)].isEmpty())
            sourced.push_back(channel);
    }
    if (sourced.empty())
        return {};
    // Read before the wait and on the clock of the frames' capture times, so that mode 1 can
    // compare the two.
    const int64_t callTimeUs = g_get_monotonic_time();
    const int64_t boundUs = grabBoundUs(settings);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::microseconds(boundUs);
    Choice choice;
    const bool ready = m_pipeline->store().wait(
        deadline, [&](const std::vector<FrameStore::Channel>& all, const FrameStore::Channel& pipeline) {
            choice = choose(sourced, all, pipeline, settings.triggerMode, callTimeUs);
            return choice.outcome.code != -1;
        });
    if (!ready) {
        QStringList waiting;
        for (int channel : sourced)
            waiting << QString::number(channel);
        return { GstError::NoFrame,
            QStringLiteral("Grab failed: no frame from channel %1 within %2 ms")
                .arg(waiting.join(QStringLiteral(", ")))
                .arg(boundUs / 1000) };
    }
    // choice holds the result of the condition's last run, the one that ended the wait.
    if (choice.outcome.failed())
        return { choice.outcome.code, QStringLiteral("Grab failed: %1").arg(choice.outcome.reason) };
    for (size_t i = 0; i < sourced.size(); ++i) {
        const int channel = sourced[i];
        FrameStore::Stored& chosen = choice.chosen[i];
        if (chosen.still) {
            // The stored frame is shared and const, so the call time is stamped on a copy.
            auto again = std::make_shared<ImageFrame>(*chosen.frame);
            again->captureTimeUs = callTimeUs;
            chosen.frame = std::move(again);
        }
        // Marks the chosen frame, not the newest: if pairing took 6 while 7 was stored, 7 is still
        // fresh for the next mode 0 grab. A failed grab returns earlier and uses up no frame.
        m_delivered[static_cast<size_t>(channel)] = chosen.sequence;
        m_pipeline->store().taken(channel, chosen.sequence);
        // frames needs a slot for each entry of channels, since slots are assigned by index. A
        // channel listed twice ends with the same frame in both.
        for (size_t slot = 0; slot < channels.size(); ++slot) {
            if (channels[slot] == channel)
                frames[slot] = { chosen.frame, CapturedFrame::Levels::Raw };
        }
    }
    return {};
}
