#pragma once

#include "ImageFrame.h"

#include <QString>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

// What GStreamer's threads hand to the grab: per channel its newest few frames, whether it
// ended, and the first failure. The streaming threads and the bus only store here under the
// lock; the grab waits here. Nothing else crosses between GStreamer's threads and ours.
class FrameStore {
public:
    // Why a source failed, as GStreamer reported it.
    enum class Failure { None, Error, Negotiation, MissingPlugin, Refused, Memory };
    struct Stored {
        std::shared_ptr<const ImageFrame> frame;
        uint64_t sequence = 0;
        // A still image's frame handed out again, for a grab that stamps it as its own.
        bool still = false;
    };
    struct Channel {
        // Oldest first, at most kKept: enough to pair two channels' frames by time, bounded
        // whatever the source's rate.
        std::deque<Stored> recent;
        bool ended = false;
        // A still image that loops: it ended after a single frame, which stands for every
        // frame after it.
        bool still = false;
        // Frames since the source (re)started.
        uint64_t sinceStart = 0;
        Failure failure = Failure::None;
        QString message;
    };
    // The newest frames kept per channel.
    static constexpr size_t kKept = 3;

    explicit FrameStore(int channels);

    // Called from GStreamer's threads.
    void push(int channel, std::shared_ptr<const ImageFrame> frame);
    void endOfStream(int channel);
    // The source starts again from its beginning; a still image stays as it is.
    void restarted(int channel);
    void holdStill(int channel);
    // Frames since the channel's source (re)started.
    uint64_t framesSinceStart(int channel);
    // A failure of one channel, or of the whole pipeline when channel is outside the board.
    void fail(int channel, Failure failure, const QString& message);

    // Waits until ready(channels, pipelineFailure) holds or the deadline passes; ready is
    // called under the lock. True when it held. One caller waits at a time.
    using Ready = std::function<bool(const std::vector<Channel>&, const Channel&)>;
    bool wait(std::chrono::steady_clock::time_point deadline, const Ready& ready);

private:
    // Under the lock, after a change: wakes the waiter only once what it waits for holds, so
    // that a grab of four channels wakes once, not once for every channel's frame.
    void changed(std::unique_lock<std::mutex>& lock);

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<Channel> m_channels;
    // Failures that belong to no single channel.
    Channel m_pipeline;
    uint64_t m_nextSequence = 1;
    const Ready* m_waiting = nullptr;
};
