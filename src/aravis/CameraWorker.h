#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

// The one thread that talks to a camera. Aravis waits for a silent camera's answer through all its
// retries (seconds); the caller here waits only until its own deadline, and a late command keeps
// running on this thread, in order, so that no two commands ever reach the camera at once.
class CameraWorker {
public:
    CameraWorker();
    // Returns at once: the commands still queued (the camera's release last) run to their end
    // on the worker's thread, which then ends by itself.
    ~CameraWorker();
    CameraWorker(const CameraWorker&) = delete;
    CameraWorker& operator=(const CameraWorker&) = delete;

    // Queues the command and returns at once.
    void post(std::function<void()> command);
    // Queues the command and waits for it until the monotonic deadline (microseconds,
    // g_get_monotonic_time); false when it had not finished by then.
    bool run(std::function<void()> command, int64_t deadlineUs);

    // A flag that one thread raises and another waits for, boundedly.
    class Signal {
    public:
        void raise();
        // False when the deadline (monotonic microseconds) passed first.
        bool wait(int64_t deadlineUs);

    private:
        std::mutex m_mutex;
        std::condition_variable m_changed;
        bool m_raised = false;
    };

    struct Queue;

private:
    std::shared_ptr<Queue> m_queue;
};
