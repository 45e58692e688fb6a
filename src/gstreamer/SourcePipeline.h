#pragma once

#include "BoardBackend.h"
#include "ChannelPipeline.h"
#include "FrameStore.h"
#include "GstConfig.h"
#include "MemoryWatch.h"
#include "SourceRecovery.h"

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

// The board's sources: each channel in a pipeline of its own (ChannelPipeline), all on the system
// clock, their frames and failures in one store. Once started, a channel whose source fails is
// built again in the background (SourceRecovery) while the others stream on.
class SourcePipeline {
public:
    // What the process's resident memory may grow by while the board is open, beyond sixteen
    // grey frames of every channel (the frames kept, pooled and shown).
    static constexpr int64_t kMemoryGrowthBytes = 512LL * 1024 * 1024;
    static int64_t memoryGrowthBound(const GstConfig& config);

    explicit SourcePipeline(const GstConfig& config);
    ~SourcePipeline();
    SourcePipeline(const SourcePipeline&) = delete;
    SourcePipeline& operator=(const SourcePipeline&) = delete;

    // Builds every channel's branch, starts the sources and waits for each source's first
    // frame, at most the configuration's start timeout; then recovery begins.
    Outcome start();
    FrameStore& store() { return *m_store; }
    // Sends the exposure to every source with a control for it (a source built again later gets
    // it too); true when one took it.
    bool setExposure(int32_t microseconds);

    // Builds every channel's branch, checked as start() checks it, without starting anything.
    Outcome build();
    // Calls visit with each built channel's pipeline.
    void forEachBuilt(const std::function<void(GstElement*)>& visit);

private:
    Outcome waitForFirstFrames();
    // On the recovery thread: the channel's old source goes, a new one starts.
    void rebuild(int channel);
    // On the recovery thread: what each channel's device says of its input, into the store.
    void watchInputs();
    // On the memory watch's thread.
    void stopAll();

    GstConfig m_config;
    std::shared_ptr<FrameStore> m_store;
    // Swapped by the recovery thread, read by the caller's (exposure) and the memory watch.
    std::mutex m_channelsMutex;
    std::array<std::unique_ptr<ChannelPipeline>, BoardLimits::kChannelSlots> m_channels;
    std::atomic<int32_t> m_exposureUs;
    // From the start until the sources stop.
    std::unique_ptr<MemoryWatch> m_watch;
    std::unique_ptr<SourceRecovery> m_recovery;
};
