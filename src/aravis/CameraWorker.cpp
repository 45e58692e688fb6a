/*
 * Runs commands one at a time on a detached thread, in the order they were posted, and lets a
 * caller wait for one of them until a deadline. The mutex guards the commands and the closing
 * flag, which the caller and the thread share through the queue. A bounded run is a post whose
 * command raises a signal afterwards.
 */
#include "CameraWorker.h"

#include <glib.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

struct CameraWorker::Queue {
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::function<void()>> commands;
    bool closing = false;

    // The worker's loop; it holds its own share of the queue, so it may outlive the CameraWorker.
    static void serve(const std::shared_ptr<Queue>& queue)
    {
        std::unique_lock lock(queue->mutex);
        for (;;) {
            queue->changed.wait(lock, [&] { return queue->closing || !queue->commands.empty(); });
            // Closing alone does not end the loop: the wait also passes while commands remain, so
            // the thread returns only once closing is set and the queue is empty.
            if (queue->commands.empty())
                return;
            std::function<void()> command = std::move(queue->commands.front());
            queue->commands.pop_front();
            // Released while the command runs, so that a post need not wait for the camera.
            lock.unlock();
            command();
            lock.lock();
        }
    }
};

CameraWorker::CameraWorker()
    : m_queue(std::make_shared<Queue>())
{
    std::thread([queue = m_queue] { Queue::serve(queue); }).detach();
}

CameraWorker::~CameraWorker()
{
    {
        std::lock_guard lock(m_queue->mutex);
        m_queue->closing = true;
    }
    m_queue->changed.notify_all();
}

void CameraWorker::post(std::function<void()> command)
{
    {
        std::lock_guard lock(m_queue->mutex);
        m_queue->commands.push_back(std::move(command));
    }
    m_queue->changed.notify_all();
}

bool CameraWorker::run(std::function<void()> command, int64_t deadlineUs)
{
    // Shared, because a command that finishes after the deadline still raises it.
    const auto done = std::make_shared<Signal>();
    post([done, command = std::move(command)] {
        command();
        done->raise();
    });
    return done->wait(deadlineUs);
}

void CameraWorker::Signal::raise()
{
    {
        std::lock_guard lock(m_mutex);
        m_raised = true;
    }
    m_changed.notify_all();
}

bool CameraWorker::Signal::wait(int64_t deadlineUs)
{
    std::unique_lock lock(m_mutex);
    // A deadline already past becomes a wait of zero, which still returns true if the flag is up.
    const int64_t remaining = deadlineUs - g_get_monotonic_time();
    return m_changed.wait_for(
        lock, std::chrono::microseconds(remaining > 0 ? remaining : 0), [&] { return m_raised; });
}
