#include "PipelineRelease.h"

#include "GstError.h"
#include "SourcePipeline.h"

PipelineRelease::~PipelineRelease()
{
    if (waitUntilReleased(kExitBound)) {
        joinFinished();
        return;
    }
    for (std::thread& thread : m_threads)
        thread.detach();
}

void PipelineRelease::joinFinished()
{
    // Every thread has let its pipeline go once none is pending; what is left of it is its return.
    if (!waitUntilReleased(std::chrono::milliseconds(0)))
        return;
    for (std::thread& thread : m_threads)
        thread.join();
    m_threads.clear();
}

void PipelineRelease::release(std::unique_ptr<SourcePipeline> pipeline, std::chrono::milliseconds wait)
{
    if (!pipeline)
        return;
    joinFinished();
    {
        std::lock_guard lock(m_state->mutex);
        ++m_state->pending;
    }
    // The thread owns its share of the state, so that it may outlive this object.
    m_threads.emplace_back([state = m_state, pipeline = std::move(pipeline)]() mutable {
        pipeline.reset();
        {
            std::lock_guard lock(state->mutex);
            --state->pending;
        }
        state->released.notify_all();
    });
    // Normally done in milliseconds: then the thread is joined here and nothing outlives Close.
    if (waitUntilReleased(wait))
        joinFinished();
}

bool PipelineRelease::waitUntilReleased(std::chrono::milliseconds bound)
{
    std::unique_lock lock(m_state->mutex);
    return m_state->released.wait_for(lock, bound, [this] { return m_state->pending == 0; });
}

Outcome PipelineRelease::start(std::unique_ptr<SourcePipeline>& pipeline, std::chrono::milliseconds bound)
{
    struct Start {
        std::mutex mutex;
        std::condition_variable done;
        bool finished = false;
        bool abandoned = false;
        Outcome outcome;
        std::unique_ptr<SourcePipeline> pipeline;
    };
    auto job = std::make_shared<Start>();
    job->pipeline = std::move(pipeline);
    joinFinished();
    std::thread starting([job, state = m_state] {
        Outcome outcome;
        // No exception may end the thread, and so the program.
        try {
            outcome = job->pipeline->start();
        } catch (const std::bad_alloc&) {
            outcome = { GstError::OpenMemoryBound, QStringLiteral("no memory left to start the sources") };
        }
        std::unique_ptr<SourcePipeline> abandoned;
        {
            std::lock_guard lock(job->mutex);
            job->finished = true;
            job->outcome = std::move(outcome);
            if (job->abandoned)
                abandoned = std::move(job->pipeline);
        }
        job->done.notify_all();
        if (!abandoned)
            return;
        abandoned.reset();
        {
            std::lock_guard lock(state->mutex);
            --state->pending;
        }
        state->released.notify_all();
    });
    std::unique_lock lock(job->mutex);
    if (job->done.wait_for(lock, bound, [&] { return job->finished; })) {
        lock.unlock();
        starting.join();
        pipeline = std::move(job->pipeline);
        return job->outcome;
    }
    // Counted before the thread can see that it was left, so that it never counts down first.
    job->abandoned = true;
    {
        std::lock_guard pending(m_state->mutex);
        ++m_state->pending;
    }
    lock.unlock();
    m_threads.push_back(std::move(starting));
    return { GstError::SourceNotStarted,
        QStringLiteral(
            "the sources did not start within %1 ms (a device or a connection that does not answer?)")
            .arg(bound.count()) };
}
