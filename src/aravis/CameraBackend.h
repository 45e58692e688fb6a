#pragma once

#include "BoardBackend.h"
#include "CameraConfig.h"
#include "CameraReopen.h"
#include "GenICamCamera.h"

#include <array>
#include <memory>
#include <vector>

// GenICam cameras, one per channel, as a backend of the board front end, configured by an .ini
// file with [board] backend=aravis (docs/board-config.md). Every camera fault becomes an error
// code (docs/error-codes.md); a capture waits at most the exposure plus the file's margin (plus
// the trigger timeout in external trigger mode).
//
// Frames carry their arrival time: g_get_monotonic_time() when the camera's whole frame was
// taken from the stream, on the system's monotonic clock. (The camera's own time stamp counts
// on the camera's clock, and Aravis' system time stamp on the wall clock, which may jump.)
class CameraBackend : public BoardBackend {
public:
    explicit CameraBackend(GenICamCamera::Opener opener = GenICamCamera::aravisOpener());
    ~CameraBackend() override;

    Outcome open(const IniFile& file, BoardDescription& description) override;
    void close() override;
    // A channel without a camera is black at the size of the first camera.
    QSize frameSize(int channel) const override;
    // "camera" and the identifier the file gives it ("camera 21950123"), or "none".
    QString source(int channel) const override;
    // Exposure, offset (as BlackLevel, on the cameras that have it) and trigger mode go to every
    // camera; a refusal (code 223, or 221 from a camera that stopped answering) sets the cameras
    // already changed back to the value in force.
    Outcome apply(BoardSetting changed, const BoardSettings& settings) override;
    // Grey frames, the offset applied by the cameras that have a BlackLevel; captured channels
    // without a camera keep their black image (a null frame). A camera that
    // failed (lost, silent, a broken frame) is opened again in the background from the next
    // capture on, which waits for it until its own deadline (docs/board-config.md, Recovery).
    Outcome capture(const std::vector<int>& channels, const BoardSettings& settings,
        std::vector<CapturedFrame>& frames) override;
    int64_t grabBoundUs(const BoardSettings& settings) const override;
    // What the board knows of its cameras: the frames its grabs received since the Open, the
    // newest one's time, and live, lost (a camera that failed, opened again by the next grab) or
    // reopening.
    ChannelHealth health(int channel) const override;

private:
    struct Capture {
        size_t index; // in the front end's channel list
        size_t slot; // the camera's channel
    };

    Outcome openCameras();
    Outcome applyPowerOn(BoardDescription& description);
    // Hands one setting's value to a camera; false with a reason when the camera refuses it.
    bool send(GenICamCamera& camera, BoardSetting setting, const BoardSettings& settings, QString& reason);
    Outcome captureAll(
        const std::vector<Capture>& all, const BoardSettings& settings, std::vector<CapturedFrame>& frames);
    int32_t timeoutCode(GenICamCamera& camera, int32_t triggerMode) const;
    // The slot's camera, answering, or one opened again before the deadline; false with the reason.
    bool available(size_t slot, int64_t deadlineUs, QString& reason);
    // What a reopened camera is sent: the settings in force when the reopening began.
    CameraReopen::Configure configureWith(const BoardSettings& settings) const;

    GenICamCamera::Opener m_opener;
    CameraConfig m_config;
    // The settings the cameras hold now, to set back after a refusal.
    BoardSettings m_inForce;
    std::array<std::unique_ptr<GenICamCamera>, BoardLimits::kChannelSlots> m_cameras;
    // Cameras being opened again, with the settings they are being given.
    std::array<std::unique_ptr<CameraReopen>, BoardLimits::kChannelSlots> m_reopens;
    std::array<BoardSettings, BoardLimits::kChannelSlots> m_reopenSettings;
    std::array<uint64_t, BoardLimits::kChannelSlots> m_framesReceived {};
    std::array<int64_t, BoardLimits::kChannelSlots> m_newestUs {};
};
