#pragma once

#include "ChannelHealth.h"
#include "SetRecord.h"

#include <QList>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>

// What a series' sidecar says of the channels its grab is for, set by set: each channel's source,
// its state and the frames its source delivered and dropped since the previous reading, so that a
// channel that stalled or dropped frames shows in the set where it did.
class ChannelEvidence {
public:
    // health may be empty: the lines then name the channels and their sources alone. The first
    // reading is taken here, so that a series' first set counts from the series' start.
    ChannelEvidence(std::function<ChannelHealth(int32_t)> health, QList<int32_t> channels,
        std::array<QString, 4> sources);

    // The channels now, with the counters since the previous call (or the construction).
    QList<SetRecord::Channel> take();

    // The channels of a grab in channel mode 1 (the one channel) or 2 (the pair from it).
    static QList<int32_t> grabbedBy(int32_t channelMode, int32_t channel);

private:
    std::function<ChannelHealth(int32_t)> m_health;
    QList<int32_t> m_channels;
    std::array<QString, 4> m_sources;
    std::array<ChannelHealth, 4> m_previous {};
};
