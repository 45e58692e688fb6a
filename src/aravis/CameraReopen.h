#pragma once

#include "GenICamCamera.h"

#include <functional>
#include <memory>

// Opens a camera that failed again, on a thread of its own, so that no grab waits for Aravis'
// retries: the old camera is let go first (a camera takes one controller at a time), then the
// camera is opened and configured, again and again until it answers or this object goes away.
class CameraReopen {
public:
    // Sends the settings in force to the new camera; empty on success, else why not.
    using Configure = std::function<QString(GenICamCamera&)>;

    // How long an attempt waits for the old camera to be let go, and between two attempts.
    static constexpr int64_t kReleaseWaitUs = 3000000;
    static constexpr int64_t kRetryPauseUs = 200000;

    CameraReopen(std::unique_ptr<GenICamCamera> old, const QString& id, GenICamCamera::Opener opener,
        Configure configure);
    // Returns at once; an attempt under way ends on its own thread and its camera is released.
    ~CameraReopen();
    CameraReopen(const CameraReopen&) = delete;
    CameraReopen& operator=(const CameraReopen&) = delete;

    // Waits until the camera is open again or the monotonic deadline passed; the camera, or null
    // with the last attempt's reason (empty while the first attempt is under way).
    std::unique_ptr<GenICamCamera> wait(int64_t deadlineUs, QString& reason);

    struct State;

private:
    std::shared_ptr<State> m_state;
};
