#pragma once

#include "BoardBackend.h"
#include "BoardLimits.h"
#include "LumoVideo.h"
#include "SignalCheck.h"
#include "SoftwareStage.h"

#include <QtGlobal>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// The board behind LumoVideo, written once for every backend. It owns the contract: the settings
// and their ranges, the states, the refusals with their codes and reasons, the error code and
// reason of the last Open and Grab; it reads the configuration file once per Open and finishes
// every frame in the software stage. The backend (BoardBackend.h) only opens its sources, names
// them, and captures channels into frames.
//
// States: Closed (before the first good Open, after Close or a failed Open), Open (configured,
// no image bound) and ImagesBound (at least one image attached). Every call is answered in every
// state: Open reopens, Close on a closed board does nothing, Grab outside ImagesBound reports an
// error code, setters on a closed board are ignored, getters always answer (docs/error-codes.md).
class BoardFrontEnd : public LumoVideo {
public:
    enum class State { Closed, Open, ImagesBound };

    explicit BoardFrontEnd(std::unique_ptr<BoardBackend> backend);
    ~BoardFrontEnd() override;
    BoardFrontEnd(const BoardFrontEnd&) = delete;
    BoardFrontEnd& operator=(const BoardFrontEnd&) = delete;

    void ConfFilePath(const QString& path) override;
    void Open() override;
    void Close() override;
    void GetErrorCode(int32_t& errorCode) override;
    void GetErrorReason(QString& reason) override;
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
    // What channel slot 0..3 shows (BoardBackend::source); empty while the board is closed.
    QString channelSource(int32_t channel) const;
    // What channel slot 0..3's source is doing (BoardBackend::health) with the grabs of it that
    // failed since the Open, and what its pictures show (SignalCheck: no signal, frozen) over a
    // live source; the defaults while the board is closed.
    ChannelHealth channelHealth(int32_t channel) const;
    bool isOpen() const { return m_state != State::Closed; }
    // The longest the next Grab may take with the settings in force, in microseconds (0 when closed).
    int64_t grabBoundUs() const;
    // The one-line reason of the last refusal or error, also written to the lumo.board log.
    const QString& lastReason() const { return m_lastReason; }
    // Where reasons go, and the backend's notes of a good Open; the lumo.board log unless replaced
    // (tests and lumograb collect them).
    void setReasonSink(std::function<void(const QString&)> sink) { m_sink = std::move(sink); }

protected:
    BoardBackend& backend() const { return *m_backend; }

private:
    // The one way a refusal or an error leaves the board: kept as the last reason, then handed to
    // the sink or logged (warnings for errors and refused values, info for calls a closed board ignores).
    void report(QtMsgType kind, const QString& reason);
    // A backend's note of a good Open (BoardDescription::notes): to the sink or logged as info,
    // without becoming the last reason, which belongs to refusals and errors.
    void note(const QString& line);
    // Refuses a call on a closed board with a reason; true when the call may go on.
    bool requireOpen(const char* operation);
    bool validSlot(const char* operation, int32_t channel);
    void describe(const char* operation, int32_t BoardDescription::*field, int32_t& value);
    void get(const char* operation, int32_t BoardSettings::*field, int32_t& value);
    // Range check, then the backend's own word on the new value; the old value stays on either refusal.
    void set(const char* operation, BoardSetting setting, int32_t value, BoardLimits::Range range,
        int32_t BoardSettings::*field);
    void release();
    // The outcome of an Open or Grab: becomes what GetErrorCode and GetErrorReason answer.
    void settle(const Outcome& outcome);
    Outcome openBackend();
    Outcome grabOnce();
    Outcome refuseGrab(int32_t code, const QString& reason);

    std::unique_ptr<BoardBackend> m_backend;
    std::function<void(const QString&)> m_sink;
    QString m_path;
    QString m_lastReason;
    State m_state = State::Closed;
    int32_t m_errorCode = 0;
    QString m_errorReason;
    BoardDescription m_description;
    BoardSettings m_settings;
    // A setting the backend refused, reported once by the next grab.
    Outcome m_refused;
    std::array<LumoImage*, BoardLimits::kChannelSlots> m_bound {};
    // Failed captures per channel since the Open.
    std::array<uint64_t, BoardLimits::kChannelSlots> m_failedGrabs {};
    // What the frames captured per channel since the Open show.
    std::array<SignalCheck, BoardLimits::kChannelSlots> m_signal {};
    std::vector<int> m_channels;
    std::vector<CapturedFrame> m_frames;
    SoftwareStage m_stage;
};
