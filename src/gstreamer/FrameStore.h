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

        // Since the Open, across the source's rebuilds: frames received, frames a grab took (by
        // the sequence of the newest one taken), the newest frame's capture time, and the
        // source's frame interval as its recent frames show it (0 until two have come).
        uint64_t received = 0;
        uint64_t taken = 0;
        uint64_t lastTaken = 0;
        int64_t newestUs = 0;
        int64_t intervalUs = 0;

        // Set once the Open succeeded: an error from then on is a loss the source recovers from.
        bool recoverable = false;
        // Lost and not back yet: from the loss until the rebuilt source's first frame.
        bool reopening = false;
        // When the next rebuild begins (steady clock, us); 0 while one is under way.
        int64_t retryAtUs = 0;
        // When the rebuild under way began; 0 when none is.
        int64_t attemptAtUs = 0;
        // The pause before the next rebuild: kFirstRetry, doubled after every failed one.
        int64_t backoffUs = 0;
        // The loss that began the reopening, in GStreamer's words.
        QString cause;

        // What the source itself says: a card's report of its input ("the card reports no
        // signal on input 0"), as the watch last read it, and the newest step a source said it
        // took ("rtspsrc: Sent PLAY request").
        QString inputProblem;
        QString step;
    };
    // The newest frames kept per channel.
    static constexpr size_t kKept = 3;
    // The pause before a lost source is built again: doubled after every rebuild that fails,
    // up to kLastRetry, and back to the first once a frame comes.
    static constexpr int64_t kFirstRetryUs = 500000;
    static constexpr int64_t kLastRetryUs = 8000000;

    // The steady clock the schedule of rebuilds runs on (CLOCK_MONOTONIC, as the frames' times).
    static int64_t nowUs();

    explicit FrameStore(int channels);

    // Called from GStreamer's threads.
    void push(int channel, std::shared_ptr<const ImageFrame> frame);
    void endOfStream(int channel);
    // The source starts again from its beginning; a still image stays as it is.
    void restarted(int channel);
    void holdStill(int channel);
    // Frames since the channel's source (re)started.
    uint64_t framesSinceStart(int channel);
    // A failure of one channel, or of the whole pipeline when channel is outside the board. An
    // error of a recoverable channel schedules its rebuild.
    void fail(int channel, Failure failure, const QString& message);

    // From GStreamer's and our threads: once the Open has succeeded, errors of the channels are
    // losses to recover from (a failure already there is scheduled now).
    void armRecovery();
    // The channel whose rebuild is due at nowUs, or -1; a rebuild that gave no frame within
    // startTimeoutUs fails here, so that the next is scheduled. Nothing is due once the whole
    // pipeline failed (its memory bound).
    int dueForRebuild(int64_t nowUs, int64_t startTimeoutUs);
    // The channel's old source is gone and a new one is being built: what it had stored goes,
    // its counts since the Open stay.
    void beginRebuild(int channel, int64_t nowUs);
    // What the source says of itself: its input's problem (empty: a picture), or its step.
    void inputReport(int channel, const QString& problem);
    void sourceSays(int channel, const QString& step);
    // A grab took the frame of this sequence.
    void taken(int channel, uint64_t sequence);
    // Calls read(channel, pipeline) under the lock.
    using Read = std::function<void(const Channel&, const Channel&)>;
    void read(int channel, const Read& read);

    // Waits until ready(channels, pipelineFailure) holds or the deadline passes; ready is
    // called under the lock. True when it held. One caller waits at a time.
    using Ready = std::function<bool(const std::vector<Channel>&, const Channel&)>;
    bool wait(std::chrono::steady_clock::time_point deadline, const Ready& ready);

private:
    // Under the lock, after a change: wakes the waiter only once what it waits for holds, so
    // that a grab of four channels wakes once, not once for every channel's frame.
    void changed(std::unique_lock<std::mutex>& lock);
    // Under the lock.
    void record(Channel& c, Failure failure, const QString& message);

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<Channel> m_channels;
    // Failures that belong to no single channel.
    Channel m_pipeline;
    uint64_t m_nextSequence = 1;
    const Ready* m_waiting = nullptr;
};
