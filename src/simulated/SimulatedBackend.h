#pragma once

#include "BoardBackend.h"
#include "BoardClock.h"
#include "FaultInjector.h"
#include "FrameClock.h"
#include "FramePool.h"
#include "ReplaySource.h"
#include "SeriesReplay.h"
#include "SimulatedConfig.h"
#include "TestPatternGenerator.h"

#include <array>
#include <memory>
#include <vector>

// The simulated KM3720 board as a backend of the front end, configured by an .ini file
// (docs/board-config.md): test patterns or replayed images per channel, the camera's frame
// timing on a BoardClock, or a series lumograb recorded with its own timing ([replay]), and the
// faults the file injects (error codes on Open and Grab, an operation that throws ComponentError).
//
// Frames carry the clock's time at the moment the frame is ready (after the grab's wait), which
// on the real clock is std::chrono::steady_clock, the system's monotonic clock.
class SimulatedBackend : public BoardBackend {
public:
    // The real clock (SteadyBoardClock): grabs wait as a camera does.
    SimulatedBackend();
    // An injected clock; it must outlive the backend.
    explicit SimulatedBackend(BoardClock& clock);
    ~SimulatedBackend() override;

    Outcome open(const IniFile& file, BoardDescription& description) override;
    void close() override;
    QSize frameSize(int channel) const override;
    // "pattern", "black", "replay" with the images' file names ("replay a.png, b.bmp"), or
    // "series" with the sidecar's ("series shot.jsonl").
    QString source(int channel) const override;
    // The frames are final: the board applies gain, offset and level itself, as the real one does
    // in its analogue front end and binarizer.
    Outcome capture(const std::vector<int>& channels, const BoardSettings& settings,
        std::vector<CapturedFrame>& frames) override;
    // The frame clock's longest wait: a frame period, the exposure, or the trigger timeout plus
    // the exposure in external trigger mode; 0 with frame period 0. A series: its longest gap and
    // frame spacing, whatever the trigger mode.
    int64_t grabBoundUs(const BoardSettings& settings) const override;
    // Frames made per channel since the Open, the newest one's time, and live, or lost while
    // [faults] source_lost_after / source_lost_for hold the sources away or once a series that
    // stops has ended.
    ChannelHealth health(int channel) const override;
    // Throws for the operation the open file names in [faults] fail_operation.
    void beforeCall(const char* operation, bool open) override;

private:
    Outcome loadReplays();
    void fillChannel(int channel, const BoardSettings& settings, ImageFrame& frame);
    Outcome captureSeries(
        const std::vector<int>& channels, const BoardSettings& settings, std::vector<CapturedFrame>& frames);
    void takeSeriesBoard();
    bool seriesEnded() const;

    std::unique_ptr<BoardClock> m_ownClock;
    BoardClock& m_clock;
    SimulatedConfig m_config;
    FaultInjector m_faults;
    FrameClock m_frameClock;
    TestPatternGenerator m_pattern;
    std::array<ReplaySource, BoardLimits::kChannelSlots> m_replays;
    SeriesReplay m_series;
    std::array<FramePool, BoardLimits::kChannelSlots> m_pools;
    int64_t m_grabCount = 0;
    std::array<uint64_t, BoardLimits::kChannelSlots> m_framesMade {};
    std::array<int64_t, BoardLimits::kChannelSlots> m_newestUs {};
    bool m_open = false;
    int64_t m_frameNumber = 0;
};
