#pragma once

#include "BoardBackend.h"
#include "FrameStore.h"
#include "GstConfig.h"
#include "PipelineRelease.h"

#include <array>
#include <chrono>
#include <memory>
#include <vector>

class SourcePipeline;

// The board made of GStreamer sources, one per channel, configured by an .ini file with
// [board] backend=gstreamer (docs/board-config.md): V4L2 capture cards, RTSP encoders, files,
// test sources. Every frame is converted to full-range grey at the board's size on GStreamer's
// threads; a grab picks the frames the trigger mode asks for and never waits longer than its
// bound. Offset and level are the front end's software stage. A source that fails while the board
// is open is built again in the background (SourcePipeline), and the grabs of its channel fail at
// once meanwhile (236).
class GstBoardBackend : public BoardBackend {
public:
    // How long Close waits for its pipeline to be let go before leaving it to the background, and
    // how long Open waits for the devices of the last Open.
    static constexpr std::chrono::milliseconds kCloseBound { 500 };
    static constexpr std::chrono::milliseconds kReleaseBound { 2000 };
    // What Open may take beyond the start timeout: building the pipeline and its first steps.
    static constexpr std::chrono::milliseconds kStartMargin { 1000 };

    GstBoardBackend();
    ~GstBoardBackend() override;

    Outcome open(const IniFile& file, BoardDescription& description) override;
    void close() override;
    QSize frameSize(int channel) const override;
    // The channel's description as the file gives it, or "none".
    QString source(int channel) const override;
    // From the store, under its lock: frames received and dropped, the newest frame's time, and
    // live, stale (SourceHealth), reopening or lost.
    ChannelHealth health(int channel) const override;
    Outcome apply(BoardSetting changed, const BoardSettings& settings) override;
    Outcome capture(const std::vector<int>& channels, const BoardSettings& settings,
        std::vector<CapturedFrame>& frames) override;
    int64_t grabBoundUs(const BoardSettings& settings) const override;

private:
    // Builds and starts the pipeline of m_config.
    Outcome start(BoardDescription& description);

    struct Choice {
        Outcome outcome;
        std::vector<FrameStore::Stored> chosen;
    };
    // Under the store's lock: the frames the trigger mode asks for, or why there are none yet
    // (outcome.code -1: keep waiting).
    Choice choose(const std::vector<int>& sourced, const std::vector<FrameStore::Channel>& channels,
        const FrameStore::Channel& pipeline, int32_t triggerMode, int64_t callTimeUs) const;

    GstConfig m_config;
    // Declared before the pipeline, so that a pipeline still here at destruction is handed over
    // before the release waits for it.
    PipelineRelease m_release;
    std::unique_ptr<SourcePipeline> m_pipeline;
    // The sequence of the last frame a grab delivered, per channel (trigger mode 0).
    std::array<uint64_t, BoardLimits::kChannelSlots> m_delivered {};
};
