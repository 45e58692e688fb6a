#pragma once

#include "ChannelHealth.h"
#include "FrameStore.h"

#include <QString>
#include <cstdint>

// What a channel's stored frames and failures say about its source: the state the operator sees
// and the words a grab of a lost channel gives.
class SourceHealth {
public:
    // A source whose newest frame is older than this many of its frame intervals, and older than
    // kStaleFloorUs, is stale.
    static constexpr int64_t kStaleIntervals = 4;
    static constexpr int64_t kStaleFloorUs = 250000;

    // Under the store's lock: the channel's health at nowUs (CLOCK_MONOTONIC, us; the schedule of
    // rebuilds at steadyNowUs on FrameStore::nowUs()).
    static ChannelHealth of(const FrameStore::Channel& channel, const FrameStore::Channel& pipeline,
        int64_t nowUs, int64_t steadyNowUs);
    // What a reopening channel waits for: "source lost (...); opening it again in 2 s".
    static QString reopening(const FrameStore::Channel& channel, int64_t steadyNowUs);
};
