/*
 * Owns one pipeline per configured channel and carries them from build through start to teardown.
 * start() builds them, sends the exposure, sets the memory watch, plays them and blocks until each
 * has a frame in the shared store, one fails or the time runs out. Only after success does the
 * recovery thread begin, so a source that fails while opening is reported to the caller and not
 * retried. From then on a slot of m_channels can be empty during a rebuild, so code that walks the
 * slots tests for null and takes m_channelsMutex wherever that thread may be running.
 */
#include "SourcePipeline.h"

#include "GstError.h"

#include <QStringList>
#include <chrono>
#include <gst/gst.h>

SourcePipeline::SourcePipeline(const GstConfig& config)
    : m_config(config)
    , m_store(std::make_shared<FrameStore>(BoardLimits::kChannelSlots))
    , m_exposureUs(config.exposureUs)
{
}

int64_t SourcePipeline::memoryGrowthBound(const GstConfig& config)
{
    // The 64-bit 16 comes first so that the whole product is computed in 64 bits. Four channels of
    // 1920 x 1080 give 132710400 bytes, and with the fixed 536870912 the bound is 669581312.
    return kMemoryGrowthBytes + int64_t { 16 } * config.channelCount() * config.width * config.height;
}

SourcePipeline::~SourcePipeline()
{
    m_watch.reset();
    // The destructor of the recovery joins its thread, so no rebuild can swap a slot while the
    // loops below walk the array without the lock.
    m_recovery.reset();
    // Every source is told first, so that none starts again while another stops.
    for (const auto& channel : m_channels)
        if (channel)
            channel->stopping();
    for (auto& channel : m_channels)
        channel.reset();
}

void SourcePipeline::forEachBuilt(const std::function<void(GstElement*)>& visit)
{
    // The lock is held during each visit and is not recursive: a visit that calls back into
    // setExposure() or forEachBuilt() would deadlock.
    std::lock_guard lock(m_channelsMutex);
    for (const auto& channel : m_channels)
        if (channel && channel->element())
            visit(channel->element());
}

Outcome SourcePipeline::build()
{
    for (int channel = 0; channel < BoardLimits::kChannelSlots; ++channel) {
        if (m_config.sources[static_cast<size_t>(channel)].isEmpty())
            continue;
        auto made = std::make_unique<ChannelPipeline>(channel, m_config, m_store);
        Outcome outcome = made->build();
        {
            // The channel is stored before its outcome is looked at, so one that failed to build
            // also stays in its slot and is told to stop by the destructor.
            std::lock_guard lock(m_channelsMutex);
            m_channels[static_cast<size_t>(channel)] = std::move(made);
        }
        if (outcome.failed())
            return outcome;
    }
    return {};
}

void SourcePipeline::stopAll()
{
    std::lock_guard lock(m_channelsMutex);
    for (const auto& channel : m_channels)
        if (channel)
            channel->stopSoon();
}

Outcome SourcePipeline::start()
{
    if (Outcome built = build(); built.failed())
        return built;
    setExposure(m_config.exposureUs);
    const int64_t growth = memoryGrowthBound(m_config);
    // Measured after the build and before the sources play, so that memory the build has already
    // taken counts as the starting level and not as growth.
    const int64_t limit = MemoryWatch::residentBytes() + growth;
    m_watch = std::make_unique<MemoryWatch>(limit, [this, growth](int64_t resident) {
        // Channel -1 stands for the pipeline as a whole, as in waitForFirstFrames(), which turns
        // this failure into OpenMemoryBound if it comes while start() still waits.
        m_store->fail(-1, FrameStore::Failure::Memory,
            QStringLiteral(
                "the sources were stopped: the program's memory grew to %1 MiB, more than the %2 MiB "
                "a board of these sources may add")
                .arg(resident >> 20)
                .arg(growth >> 20));
        stopAll();
    });
    for (const auto& channel : m_channels)
        if (channel)
            channel->play();
    // On failure the sources are left as they are; the destructor stops them.
    if (Outcome started = waitForFirstFrames(); started.failed())
        return started;
    m_store->armRecovery();
    m_recovery = std::make_unique<SourceRecovery>(
        m_store, m_config.startTimeoutUs, [this](int channel) { rebuild(channel); },
        [this] { watchInputs(); });
    return {};
}

void SourcePipeline::rebuild(int channel)
{
    std::unique_ptr<ChannelPipeline> old;
    {
        std::lock_guard lock(m_channelsMutex);
        // Only the move out of the slot is done under the lock. The old source is freed after it,
        // so a caller of setExposure() does not wait for a source to stop; it finds the slot empty
        // and skips it.
        old = std::move(m_channels[static_cast<size_t>(channel)]);
    }
    // The old source's threads are gone once it is freed: nothing of it reaches the store after.
    old.reset();
    m_store->beginRebuild(channel, FrameStore::nowUs());
    auto fresh = std::make_unique<ChannelPipeline>(channel, m_config, m_store);
    if (Outcome built = fresh->build(); built.failed()) {
        // The description was accepted at the Open; a refusal now is not tried again.
        m_store->fail(channel,
            built.code == GstError::ElementRefused ? FrameStore::Failure::Refused
                                                   : FrameStore::Failure::Error,
            built.reason);
    } else {
        // setExposure() stores its value before it walks the slots, so a value that was sent while
        // this slot was empty is picked up here.
        fresh->setExposure(m_exposureUs);
        fresh->play();
    }
    std::lock_guard lock(m_channelsMutex);
    m_channels[static_cast<size_t>(channel)] = std::move(fresh);
}

void SourcePipeline::watchInputs()
{
    for (int channel = 0; channel < BoardLimits::kChannelSlots; ++channel) {
        QString problem;
        {
            std::lock_guard lock(m_channelsMutex);
            const auto& pipeline = m_channels[static_cast<size_t>(channel)];
            if (!pipeline)
                continue;
            problem = pipeline->inputProblem();
        }
        // Reported with the lock released, and also when the text is empty, so that the store
        // hears of a signal that has come back.
        m_store->inputReport(channel, problem);
    }
}

Outcome SourcePipeline::waitForFirstFrames()
{
    const auto deadline
        = std::chrono::steady_clock::now() + std::chrono::microseconds(m_config.startTimeoutUs);
    Outcome outcome;
    // The condition ends the wait in two ways: with outcome filled in by the first failure found,
    // or with outcome untouched, which means success, once each configured channel has a frame. A
    // false result means that the deadline passed first.
    const bool settled = m_store->wait(
        deadline, [&](const std::vector<FrameStore::Channel>& channels, const FrameStore::Channel& pipeline) {
            const auto failed = [&](const FrameStore::Channel& c, int channel) {
                const QString who = channel < 0 ? QStringLiteral("the pipeline")
                                                : QStringLiteral("channel %1").arg(channel);
                switch (c.failure) {
                case FrameStore::Failure::None:
                    return false;
                case FrameStore::Failure::Negotiation:
                    outcome = { GstError::CapsNotNegotiated,
                        QStringLiteral("%1: the source's format cannot be converted to grey: %2")
                            .arg(who, c.message) };
                    return true;
                case FrameStore::Failure::MissingPlugin:
                    outcome = { GstError::ElementMissing,
                        QStringLiteral("%1: an element the stream needs is not installed: %2")
                            .arg(who, c.message) };
                    return true;
                case FrameStore::Failure::Refused:
                    outcome = { GstError::ElementRefused, c.message };
                    return true;
                case FrameStore::Failure::Memory:
                    outcome = { GstError::OpenMemoryBound, c.message };
                    return true;
                case FrameStore::Failure::Error:
                    outcome = { GstError::SourceNotStarted,
                        QStringLiteral("%1 did not start: %2").arg(who, c.message) };
                    return true;
                }
                return false;
            };
            if (failed(pipeline, -1))
                return true;
            bool all = true;
            for (int channel = 0; channel < BoardLimits::kChannelSlots; ++channel) {
                if (m_config.sources[static_cast<size_t>(channel)].isEmpty())
                    continue;
                const FrameStore::Channel& c = channels[static_cast<size_t>(channel)];
                if (failed(c, channel))
                    return true;
                // A source that has ended but left a frame, such as a single picture, counts as
                // started; only an end without a frame is a failure.
                if (c.recent.empty() && c.ended) {
                    outcome = { GstError::SourceNotStarted,
                        QStringLiteral("channel %1 ended before its first frame").arg(channel) };
                    return true;
                }
                all = all && !c.recent.empty();
            }
            return all;
        });
    if (!settled) {
        QStringList silent;
        // This condition is met at the first look, so the call serves only to read the channels
        // through the store. With channels 0 and 2 silent and a timeout of 5000000 us, the text
        // says "channel 0, 2 gave no frame within 5000 ms".
        m_store->wait(std::chrono::steady_clock::now(),
            [&](const std::vector<FrameStore::Channel>& channels, const FrameStore::Channel&) {
                for (int channel = 0; channel < BoardLimits::kChannelSlots; ++channel) {
                    if (!m_config.sources[static_cast<size_t>(channel)].isEmpty()
                        && channels[static_cast<size_t>(channel)].recent.empty())
                        silent << QString::number(channel);
                }
                return true;
            });
        return { GstError::SourceNotStarted,
            QStringLiteral("channel %1 gave no frame within %2 ms of starting")
                .arg(silent.join(QStringLiteral(", ")))
                .arg(m_config.startTimeoutUs / 1000) };
    }
    return outcome;
}

bool SourcePipeline::setExposure(int32_t microseconds)
{
    m_exposureUs = microseconds;
    std::lock_guard lock(m_channelsMutex);
    bool applied = false;
    for (const auto& channel : m_channels) {
        // The walk goes on after one source has taken the exposure, so that the others get it too.
        if (channel && channel->setExposure(microseconds))
            applied = true;
    }
    return applied;
}
