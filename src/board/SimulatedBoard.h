#pragma once

#include "BoardClock.h"
#include "BoardConfig.h"
#include "FaultInjector.h"
#include "FrameClock.h"
#include "FramePool.h"
#include "LumoVideo.h"
#include "ReplaySource.h"
#include "TestPatternGenerator.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

// The simulated KM3720 board, configured by an .ini file (docs/board-config.md).
//
// States: Closed (before the first good Open, after Close or a failed Open), Open (configured,
// no image bound) and ImagesBound (at least one image attached). Every call is answered in every
// state: Open reopens, Close on a closed board does nothing, Grab outside ImagesBound reports an
// error code, setters on a closed board are ignored, getters always answer (docs/error-codes.md).
class SimulatedBoard : public LumoVideo {
public:
    enum class State { Closed, Open, ImagesBound };

    // The real clock: grabs wait as a camera does.
    SimulatedBoard();
    // An injected clock, which tests use so that frame timing never sleeps; it must outlive the board.
    explicit SimulatedBoard(BoardClock& clock);
    ~SimulatedBoard() override;

    void ConfFilePath(const QString& path) override;
    void Open() override;
    void Close() override;
    void GetErrorCode(int32_t& errorCode) override;
    void GetPairFactor(int32_t& pairFactor) override;
    void GetBoardType(int32_t& boardType) override;
    void SelectChannel(int32_t channel) override;
    void GetOffset(int32_t& offset) override;
    void SetOffset(int32_t offset) override;
    void GetExposure(int32_t& microseconds) override;
    void SetExposure(int32_t microseconds) override;
    void SetImageType(int32_t imageType) override;
    void GetBinLevel(int32_t& level) override;
    void SetBinLevel(int32_t level) override;
    void SetChannelMode(int32_t mode) override;
    void SetTriggerMode(int32_t mode) override;
    void Grab() override;
    // The board keeps a reference to the image until Close, a reopen or its own destruction.
    void AttachImage(int32_t& channel, LumoImage& image) override;
    void SetupImage(int32_t& channel, LumoImage& image) override;

    State state() const { return m_state; }
    // The one-line reason of the last refusal or error, also written to standard error.
    const QString& lastReason() const { return m_lastReason; }
    // Where reasons go; standard error unless replaced (tests collect them).
    void setReasonSink(std::function<void(const QString&)> sink) { m_sink = std::move(sink); }

private:
    // The values the application sets; Open resets them to the file's power-on values.
    struct Settings {
        int32_t channelMode = 1;
        int32_t channel = 0;
        int32_t triggerMode = 0;
        int32_t imageType = 0;
        int32_t binLevel = 128;
        int32_t exposureUs = 10000;
        int32_t offset = 0;
    };

    bool isOpen() const { return m_state != State::Closed; }
    void report(const QString& reason);
    // Throws for the injected failing operation; only an open board has a file that asks for it.
    void faultCheck(const char* operation) const;
    // Refuses a call on a closed board with a reason; true when the call may go on.
    bool requireOpen(const char* operation);
    bool setInRange(const char* operation, int32_t value, int32_t low, int32_t high, int32_t& target);
    bool validSlot(const char* operation, int32_t channel);
    int32_t openWith(const QString& path);
    int32_t loadReplays();
    void release();
    int32_t grabOnce();
    void capture(const std::vector<int>& channels);
    void fillChannel(int channel, ImageFrame& frame);

    std::unique_ptr<BoardClock> m_ownClock;
    BoardClock& m_clock;
    std::function<void(const QString&)> m_sink;
    QString m_path;
    QString m_lastReason;
    State m_state = State::Closed;
    int32_t m_errorCode = 0;
    BoardConfig m_config;
    Settings m_settings;
    FaultInjector m_faults;
    FrameClock m_frameClock;
    TestPatternGenerator m_pattern;
    std::array<ReplaySource, BoardLimits::kChannelSlots> m_replays;
    std::array<LumoImage*, BoardLimits::kChannelSlots> m_bound {};
    std::array<FramePool, BoardLimits::kChannelSlots> m_pools;
    std::vector<uint8_t> m_scratch;
    int64_t m_grabCount = 0;
    int64_t m_frameNumber = 0;
};
