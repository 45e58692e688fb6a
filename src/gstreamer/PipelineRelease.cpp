#include "PipelineRelease.h"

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
