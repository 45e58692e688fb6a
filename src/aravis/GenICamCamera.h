#pragma once

#include "MonoFrameConverter.h"

#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

// The C libraries name their structs with a leading underscore; a forward declaration repeats it.
typedef struct _ArvBuffer ArvBuffer; // NOLINT(bugprone-reserved-identifier)
typedef struct _ArvCamera ArvCamera; // NOLINT(bugprone-reserved-identifier)
typedef struct _ArvStream ArvStream; // NOLINT(bugprone-reserved-identifier)
typedef struct _GError GError; // NOLINT(bugprone-reserved-identifier)

// One GenICam camera through Aravis, streaming Mono8 frames continuously from open to destruction.
// Every call returns within a bounded time; a camera that stops answering is reported, not awaited.
class GenICamCamera {
public:
    // Hands out a new reference to the camera with this identifier, or null with a reason.
    using Opener = std::function<ArvCamera*(const QString& id, QString& reason)>;
    // Aravis' own lookup: a device id, serial number, or a GigE Vision camera's address.
    static Opener aravisOpener();

    struct Outcome {
        int32_t code = 0; // a BoardError or CameraError code, 0 on success
        QString reason;
    };

    // Opens, sets Mono8, free running, and starts the stream; null with the outcome on failure.
    static std::unique_ptr<GenICamCamera> open(const QString& id, const Opener& opener, Outcome& outcome);
    ~GenICamCamera();
    GenICamCamera(const GenICamCamera&) = delete;
    GenICamCamera& operator=(const GenICamCamera&) = delete;

    const QString& id() const { return m_id; }
    int32_t width() const { return m_width; }
    int32_t height() const { return m_height; }
    bool hasBlackLevel() const { return m_hasBlackLevel; }
    // Set when the camera's control channel has been lost (unplugged, gone from the network).
    bool lost() const { return m_lost->load(); }
    // Set when the camera stopped answering: a command timed out or no frame came in time while it
    // streams on its own. Commands to a silent camera are not sent, so none of them can stall.
    bool silent() const { return m_silent || lost(); }
    void markSilent() { m_silent = true; }
    // A frame came again: the camera answers (a lost control channel stays lost).
    void markAnswering() { m_silent = false; }

    // 0 free running, 1 software trigger, 2 the given line; false with a reason when refused.
    bool setTriggerMode(int32_t mode, const QString& line, QString& reason);
    bool setExposure(int32_t microseconds, QString& reason);
    bool exposure(int32_t& microseconds);
    bool setBlackLevel(int32_t level, QString& reason);

    // Drops the frames already waiting, so that the next frame is one taken after this call.
    void flush();
    bool softwareTrigger(QString& reason);
    // Waits for a whole frame until the monotonic deadline (microseconds, g_get_monotonic_time)
    // and converts it; a timeout has code CameraError::FrameTimeout before the caller refines it.
    // Frames that lost packets are skipped (with a new software trigger when asked for); if no
    // whole frame follows in time, the loss is what is reported.
    Outcome waitFrame(int64_t deadlineUs,
        const std::function<std::shared_ptr<ImageFrame>(const MonoFrameConverter::Source&)>& convert,
        std::shared_ptr<ImageFrame>& frame, bool triggerAgainOnLoss);

private:
    GenICamCamera(const QString& id, ArvCamera* camera);
    bool start(Outcome& outcome);
    Outcome convertFrame(ArvBuffer* buffer,
        const std::function<std::shared_ptr<ImageFrame>(const MonoFrameConverter::Source&)>& convert,
        std::shared_ptr<ImageFrame>& frame);
    void stop();
    static void onControlLost(void* device, void* flag);
    // The error's text, freed; a timeout or lost connection also marks the camera silent.
    QString take(GError*& error);
    // Releases the Aravis objects; a silent camera's release waits for Aravis' retries, so it
    // happens on a thread of its own.
    void dispose();

    QString m_id;
    ArvCamera* m_camera = nullptr;
    ArvStream* m_stream = nullptr;
    unsigned long m_lostHandler = 0;
    // Shared with the signal handler, which may still run on Aravis' heartbeat thread while this
    // object goes away.
    std::shared_ptr<std::atomic<bool>> m_lost = std::make_shared<std::atomic<bool>>(false);
    bool m_acquiring = false;
    bool m_silent = false;
    int32_t m_width = 0;
    int32_t m_height = 0;
    bool m_hasBlackLevel = false;
};
