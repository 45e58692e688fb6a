#pragma once

#include "FrameStore.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

// The thread that builds lost sources again, so that neither a grab nor the operator waits for a
// source's stop or its new start: it looks at the store every kPeriod and rebuilds the channels
// whose pause (FrameStore's back-off) has run out, one at a time. Every kWatchPeriod it also asks
// the sources what their devices say (a card's input status), on the same thread, so that no
// source is asked while it is being built again.
class SourceRecovery {
public:
    static constexpr std::chrono::milliseconds kPeriod { 50 };
    static constexpr int kWatchEvery = 20;

    // rebuild(channel) stops the channel's old source and starts a new one; watch() asks the
    // sources of every channel.
    SourceRecovery(std::shared_ptr<FrameStore> store, int64_t startTimeoutUs,
        std::function<void(int)> rebuild, std::function<void()> watch);
    // Waits for a rebuild under way (the caller is the release's own thread).
    ~SourceRecovery();
    SourceRecovery(const SourceRecovery&) = delete;
    SourceRecovery& operator=(const SourceRecovery&) = delete;

private:
    void run();

    std::shared_ptr<FrameStore> m_store;
    int64_t m_startTimeoutUs;
    std::function<void(int)> m_rebuild;
    std::function<void()> m_watch;
    std::mutex m_mutex;
    std::condition_variable m_stop;
    bool m_stopping = false;
    std::thread m_thread;
};
