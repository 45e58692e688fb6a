/*
 * Turns one channel's stored record into the state and text the operator sees. It keeps nothing
 * between calls: the answer depends only on the records and the two times passed in. In of() the
 * first test that matches decides the state, so the order of the chain is its ranking, from a
 * failure of the whole pipeline down to the age of the newest frame.
 */
#include "SourceHealth.h"

#include <algorithm>
#include <cmath>

namespace {

// Seconds rounded up to a tenth, in the fewest digits: "0.5", "2", "8".
QString seconds(int64_t us)
{
    // A retry that is already overdue gives a negative time and reads as 0. For 1230000 us the
    // quotient is 12.3 tenths, rounded up to 13, which gives 1.3.
    return QString::number(std::ceil(double(std::max<int64_t>(us, 0)) / 100000.0) / 10.0);
}

// What the source last said it did, in brackets: "(rtspsrc: Sent PLAY request)".
QString step(const FrameStore::Channel& channel)
{
    return channel.step.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(channel.step);
}

} // namespace

QString SourceHealth::reopening(const FrameStore::Channel& channel, int64_t steadyNowUs)
{
    QString text = QStringLiteral("source lost (%1); ").arg(channel.cause);
    if (channel.failure == FrameStore::Failure::None)
        return text + QStringLiteral("opening it again, waiting for its first frame") + step(channel);
    text += QStringLiteral("opening it again in %1 s").arg(seconds(channel.retryAtUs - steadyNowUs));
    if (channel.message != channel.cause)
        text += QStringLiteral(" (the last attempt: %1)").arg(channel.message);
    return text;
}

ChannelHealth SourceHealth::of(const FrameStore::Channel& channel, const FrameStore::Channel& pipeline,
    int64_t nowUs, int64_t steadyNowUs)
{
    ChannelHealth health;
    health.framesReceived = channel.received;
    // Frames a grab could still take are not dropped yet.
    uint64_t waiting = 0;
    for (const FrameStore::Stored& stored : channel.recent)
        waiting += stored.sequence > channel.lastTaken ? 1 : 0;
    // With 10 received, 4 taken and 3 still waiting, 3 are dropped. The min keeps the unsigned
    // subtraction from wrapping when taken and waiting together exceed received.
    health.framesDropped = channel.received - std::min(channel.received, channel.taken + waiting);
    health.newestCaptureUs = channel.newestUs;
    if (pipeline.failure != FrameStore::Failure::None) {
        health.state = ChannelHealth::State::Lost;
        health.detail = pipeline.message;
    } else if (channel.reopening) {
        health.state = ChannelHealth::State::Reopening;
        health.detail = reopening(channel, steadyNowUs);
    } else if (channel.failure != FrameStore::Failure::None) {
        health.state = ChannelHealth::State::Lost;
        health.detail = channel.message;
    } else if (channel.ended && !channel.still) {
        health.state = ChannelHealth::State::Lost;
        health.detail = QStringLiteral("end of stream");
    } else if (!channel.inputProblem.isEmpty()) {
        // The card knows better than its pictures: frames may still come, of nothing.
        health.state = ChannelHealth::State::NoSignal;
        health.detail = channel.inputProblem;
    } else if (channel.recent.empty()) {
        health.state = ChannelHealth::State::Stale;
        health.detail = QStringLiteral("no frame yet");
    } else {
        const int64_t age = nowUs - channel.newestUs;
        // Both limits must be passed. At an interval of 40000 us four intervals are 160 ms, so the
        // floor of 250 ms decides; at 100000 us they are 400 ms and decide themselves. A still
        // picture does not age.
        const bool stale
            = !channel.still && age > kStaleFloorUs && age > kStaleIntervals * channel.intervalUs;
        health.state = stale ? ChannelHealth::State::Stale : ChannelHealth::State::Live;
        if (stale)
            health.detail = QStringLiteral("no frame for %1 s").arg(seconds(age)) + step(channel);
    }
    return health;
}
