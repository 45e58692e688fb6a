/*
 * Releases, opens and configures a failed camera on a detached thread that shares a State with its
 * owner. The thread stores the camera or the reason under the mutex and signals; wait() takes the
 * camera out, and the destructor sets cancelled, which ends the loop.
 */
#include "CameraReopen.h"

#include <glib.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

struct CameraReopen::State {
    std::mutex mutex;
    std::condition_variable changed;
    std::unique_ptr<GenICamCamera> camera;
    QString reason;
    bool cancelled = false;

    bool isCancelled()
    {
        std::lock_guard lock(mutex);
        return cancelled;
    }

    // The thread's loop; it holds its own share of the state, so it may outlive the CameraReopen.
    static void attempt(const std::shared_ptr<State>& state, std::unique_ptr<GenICamCamera> old,
        const QString& id, const GenICamCamera::Opener& opener, const Configure& configure)
    {
        GenICamCamera::release(std::move(old), g_get_monotonic_time() + kReleaseWaitUs);
        while (!state->isCancelled()) {
            Outcome outcome;
            std::unique_ptr<GenICamCamera> camera = GenICamCamera::open(id, opener, outcome);
            QString reason = camera ? configure(*camera) : outcome.reason;
            if (camera && !reason.isEmpty())
                GenICamCamera::release(std::move(camera), g_get_monotonic_time() + kReleaseWaitUs);
            {
                std::lock_guard lock(state->mutex);
                state->reason = reason;
                // Cancelling takes the same mutex, so a camera is either handed over before the
                // cancel or stays in this iteration, which destroys it at its end.
                if (camera && !state->cancelled) {
                    state->camera = std::move(camera);
                    state->changed.notify_all();
                    return;
                }
            }
            state->changed.notify_all();
            std::unique_lock lock(state->mutex);
            // A cancel cuts the pause short, and the predicate also catches one that came before
            // the wait began.
            state->changed.wait_for(
                lock, std::chrono::microseconds(kRetryPauseUs), [&] { return state->cancelled; });
        }
    }
};

CameraReopen::CameraReopen(
    std::unique_ptr<GenICamCamera> old, const QString& id, GenICamCamera::Opener opener, Configure configure)
    : m_state(std::make_shared<State>())
{
    // The lambda owns all it uses and never refers to this object; mutable lets old be moved out.
    std::thread([state = m_state, old = std::move(old), id, opener = std::move(opener),
                    configure = std::move(configure)]() mutable {
        State::attempt(state, std::move(old), id, opener, configure);
    }).detach();
}

CameraReopen::~CameraReopen()
{
    {
        std::lock_guard lock(m_state->mutex);
        m_state->cancelled = true;
    }
    m_state->changed.notify_all();
}

std::unique_ptr<GenICamCamera> CameraReopen::wait(int64_t deadlineUs, QString& reason)
{
    std::unique_lock lock(m_state->mutex);
    const int64_t remaining = deadlineUs - g_get_monotonic_time();
    // After the deadline the wait is zero, but the predicate is still tested, so a camera already
    // open is returned. Failed attempts wake this wait without ending it.
    m_state->changed.wait_for(lock, std::chrono::microseconds(remaining > 0 ? remaining : 0),
        [&] { return m_state->camera != nullptr; });
    reason = m_state->reason;
    // This empties the state and the thread opens no further camera, so a later wait() could only
    // time out; the owner drops the object after a success.
    return std::move(m_state->camera);
}
