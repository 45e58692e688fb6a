#pragma once

#include "BoardBackend.h"
#include "FrameStore.h"
#include "GstConfig.h"
#include "MemoryWatch.h"
#include "SourceChannel.h"

#include <array>
#include <gst/gst.h>
#include <memory>

// All channels of the board in one GStreamer pipeline on one clock (the system's monotonic
// clock), so that their frames' times compare. Its bus is read as messages are posted: each
// failure is stored for the grab, nothing piles up, and no GStreamer thread calls further.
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

    // Builds every channel's branch, starts the pipeline and waits for each source's first
    // frame, at most the configuration's start timeout.
    Outcome start();
    // Builds every channel's branch, checked as start() checks it, without starting anything.
    Outcome build();
    // The pipeline built, or null.
    GstElement* element() const { return m_pipeline; }
    FrameStore& store() { return *m_store; }
    // Sends the exposure to every source with a control for it; true when one took it.
    bool setExposure(int32_t microseconds);

private:
    Outcome waitForFirstFrames();

    GstConfig m_config;
    std::shared_ptr<FrameStore> m_store;
    GstElement* m_pipeline = nullptr;
    std::array<std::unique_ptr<SourceChannel>, BoardLimits::kChannelSlots> m_channels;
    // From the start until the pipeline stops.
    std::unique_ptr<MemoryWatch> m_watch;
};
