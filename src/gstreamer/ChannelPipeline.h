#pragma once

#include "FrameStore.h"
#include "GstConfig.h"
#include "Outcome.h"
#include "SourceChannel.h"

#include <gst/gst.h>
#include <memory>

// One channel's source in a GStreamer pipeline of its own, so that a lost source can be stopped
// and built again while the other channels stream on. Every pipeline runs on the system clock
// (CLOCK_MONOTONIC), so that the frames of separate pipelines still compare by capture time. Its
// bus is read as messages are posted: each failure is stored for the grab as the channel's, and
// nothing piles up.
class ChannelPipeline {
public:
    ChannelPipeline(int channel, const GstConfig& config, std::shared_ptr<FrameStore> store);
    // Stops the source and waits for GStreamer's threads of it; a device that no longer answers
    // its stop holds this, so it is called off the operator's thread.
    ~ChannelPipeline();
    ChannelPipeline(const ChannelPipeline&) = delete;
    ChannelPipeline& operator=(const ChannelPipeline&) = delete;

    // Parses and checks the channel's description and builds its branch, not yet started; a
    // refusal names the file's line.
    Outcome build();
    // The channel's pipeline once built, or null.
    GstElement* element() const { return m_pipeline; }
    // Starts the source; its first frame or its failure reaches the store.
    void play();
    // Stops the source from GStreamer's own thread pool, for a caller that may not wait.
    void stopSoon();
    // Said before the pipeline stops: an end of stream then starts nothing again.
    void stopping();
    bool setExposure(int32_t microseconds);
    // What the source's device says of its input (SourceChannel::inputProblem).
    QString inputProblem() const;

private:
    int m_channel;
    GstConfig m_config;
    std::shared_ptr<FrameStore> m_store;
    GstElement* m_pipeline = nullptr;
    std::unique_ptr<SourceChannel> m_source;
};
