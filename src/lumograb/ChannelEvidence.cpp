/*
 * Turns a source's running frame counters into counts per set. The constructor stores one reading
 * per channel as the baseline; take() subtracts the baseline from a new reading and then makes
 * that reading the next baseline, so a second take() within one set would split that set's counts.
 */
#include "ChannelEvidence.h"

#include <utility>

namespace {

// A counter that went back was started afresh (the backend's source was opened again): all it
// holds is new.
uint64_t since(uint64_t now, uint64_t before) { return now >= before ? now - before : now; }

} // namespace

ChannelEvidence::ChannelEvidence(
    std::function<ChannelHealth(int32_t)> health, QList<int32_t> channels, std::array<QString, 4> sources)
    : m_health(std::move(health))
    , m_channels(std::move(channels))
    , m_sources(std::move(sources))
{
    if (!m_health)
        return;
    // Channel numbers index arrays of four, so they must lie in 0..3, as those from grabbedBy()
    // do.
    for (const int32_t channel : std::as_const(m_channels))
        m_previous[static_cast<size_t>(channel)] = m_health(channel);
}

QList<SetRecord::Channel> ChannelEvidence::take()
{
    QList<SetRecord::Channel> channels;
    for (const int32_t channel : std::as_const(m_channels)) {
        SetRecord::Channel entry { channel, m_sources[static_cast<size_t>(channel)], std::nullopt };
        if (m_health) {
            const ChannelHealth now = m_health(channel);
            ChannelHealth& before = m_previous[static_cast<size_t>(channel)];
            // With 120 frames before and 150 now the set gets 30; a restarted counter reading 5
            // gives 5.
            entry.health = SetRecord::Health { ChannelHealth::word(now.state),
                since(now.framesReceived, before.framesReceived),
                since(now.framesDropped, before.framesDropped), now.detail };
            before = now;
        }
        channels.append(entry);
    }
    return channels;
}

QList<int32_t> ChannelEvidence::grabbedBy(int32_t channelMode, int32_t channel)
{
    QList<int32_t> channels;
    // Mode 2 from channel 2 gives 2 and 3; from channel 3 it gives 3 alone, since 4 is out of
    // range.
    for (int32_t c = channel; c < channel + (channelMode == 2 ? 2 : 1); ++c)
        if (c >= 0 && c < 4)
            channels.append(c);
    return channels;
}
