#pragma once

#include "BlackLevelMapping.h"
#include "CameraWorker.h"
#include "MonoFrameConverter.h"
#include "Outcome.h"

#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

// The C libraries name their structs with a leading underscore; a forward declaration repeats it.
typedef struct _ArvBuffer ArvBuffer; // NOLINT(bugprone-reserved-identifier)
typedef struct _ArvCamera ArvCamera; // NOLINT(bugprone-reserved-identifier)
typedef struct _GError GError; // NOLINT(bugprone-reserved-identifier)

// One GenICam camera through Aravis, streaming Mono8 frames continuously from open to destruction.
// Every call returns within a bounded time: commands go to the camera on its own thread
// (CameraWorker) and are waited for only until a deadline, so a camera that stops answering is
// reported, never awaited.
class GenICamCamera {
public:
    // Hands out a new reference to the camera with this identifier, or null with a reason.
    using Opener = std::function<ArvCamera*(const QString& id, QString& reason)>;
    // Aravis' cameras on every interface, matched by device id, serial number, "vendor-serial",
    // MAC or IP address (CameraDirectory).
    static Opener aravisOpener();

    // How long a setting may wait for the camera's answer before the camera is taken as silent.
    static constexpr int64_t kCommandBoundUs = 1000000;
    // How long the destructor waits for an answering camera to be released; a silent one is
    // released in the background without any wait.
    static constexpr int64_t kReleaseBoundUs = 500000;

    // Opens, sets Mono8, free running, and starts the stream; null with the outcome on failure.
    static std::unique_ptr<GenICamCamera> open(const QString& id, const Opener& opener, Outcome& outcome);
    // Destroys the camera and waits until the camera has been let go (its control channel freed,
    // so that it can be opened again) or the monotonic deadline passed; false in the latter case.
    static bool release(std::unique_ptr<GenICamCamera> camera, int64_t deadlineUs);
    ~GenICamCamera();
    GenICamCamera(const GenICamCamera&) = delete;
    GenICamCamera& operator=(const GenICamCamera&) = delete;

    const QString& id() const { return m_id; }
    int32_t width() const { return m_width; }
    int32_t height() const { return m_height; }
    // True when the camera has a BlackLevel feature with usable bounds; the offset goes there.
    bool hasBlackLevel() const { return m_hasBlackLevel; }
    const BlackLevelMapping::Range& blackLevelRange() const { return m_blackLevelRange; }
    // Set when the camera's control channel has been lost (unplugged, gone from the network).
    bool lost() const { return m_lost->load(); }
    // Set when the camera stopped answering or failed a grab: a command timed out, no frame or
    // only broken frames came in time. Commands to a silent camera are not sent, so none of them
    // can stall, and its release never waits.
    bool silent() const { return m_silent || lost(); }
    void markSilent() { m_silent = true; }
    // A frame came again: the camera answers (a lost control channel stays lost).
    void markAnswering() { m_silent = false; }

    // 0 free running, 1 software trigger, 2 the given line; false with a reason when refused.
    bool setTriggerMode(int32_t mode, const QString& line, QString& reason);
    bool setExposure(int32_t microseconds, QString& reason);
    bool exposure(int32_t& microseconds);
    // The board's offset (-512..511) mapped onto the camera's BlackLevel range (BlackLevelMapping).
    bool setBlackLevel(int32_t offset, QString& reason);

    // Drops the frames already waiting, so that the next frame is one taken after this call.
    void flush();
    // Sends TriggerSoftware and waits for the camera's answer until the monotonic deadline at
    // most: CameraLost when it does not answer in time (the camera is then silent),
    // SettingRefused when it refuses the command.
    Outcome softwareTrigger(int64_t deadlineUs);
    // Waits for a whole frame until the monotonic deadline (microseconds, g_get_monotonic_time)
    // and converts it into a grey frame. No frame: FrameTimeout (the camera is then silent), or
    // TriggerTimeout in external trigger mode naming the line; CameraLost once Aravis reports the control
    // lost. Frames that lost packets are skipped (with a new software trigger when asked for); if no whole
    // frame follows in time, BadFrame names what went wrong (the camera is then silent).
    Outcome waitFrame(int64_t deadlineUs, std::shared_ptr<ImageFrame>& frame, bool triggerAgainOnLoss);

    // The Aravis objects, released together on the worker once nothing uses them.
    struct Handles;

private:
    GenICamCamera(const QString& id, ArvCamera* camera);
    bool start(Outcome& outcome);
    void readBlackLevelRange();
    Outcome convertFrame(ArvBuffer* buffer, std::shared_ptr<ImageFrame>& frame);
    // Runs the command on the worker until the deadline; the reason says what failed, and a
    // command that timed out, lost its connection or was not answered in time marks the camera
    // silent. An empty reason is success.
    QString command(const QString& what, std::function<void(ArvCamera*, GError**)> call, int64_t deadlineUs);
    QString refusal(const QString& what) const;
    Outcome lostOutcome() const;
    // Lets the stream go and makes a new one with its buffers, on the worker; a reason when the
    // camera refuses, with `silence` set when it did not answer.
    static QString renewStream(Handles& handles, bool& silence);

    QString m_id;
    std::shared_ptr<Handles> m_handles;
    // Shared with the signal handler, which may still run on Aravis' heartbeat thread while this
    // object goes away.
    std::shared_ptr<std::atomic<bool>> m_lost = std::make_shared<std::atomic<bool>>(false);
    // Set once the worker has let the Aravis objects go.
    std::shared_ptr<CameraWorker::Signal> m_released = std::make_shared<CameraWorker::Signal>();
    CameraWorker m_worker;
    bool m_acquiring = false;
    bool m_silent = false;
    int32_t m_width = 0;
    int32_t m_height = 0;
    int32_t m_triggerMode = 0;
    QString m_triggerLine;
    bool m_hasBlackLevel = false;
    bool m_blackLevelIsFloat = true;
    BlackLevelMapping::Range m_blackLevelRange;
};
