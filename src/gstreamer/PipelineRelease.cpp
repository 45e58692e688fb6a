#include "PipelineRelease.h"

#include "SourcePipeline.h"

#include <thread>

PipelineRelease::~PipelineRelease() { waitUntilReleased(kExitBound); }

void PipelineRelease::release(std::unique_ptr<SourcePipeline> pipeline)
{
    if (!pipeline)
        return;
    {
        std::lock_guard lock(m_state->mutex);
        ++m_state->pending;
    }
    // The thread owns its share of the state, so that it may outlive this object.
    std::thread([state = m_state, pipeline = std::move(pipeline)]() mutable {
        pipeline.reset();
        {
            std::lock_guard lock(state->mutex);
            --state->pending;
        }
        state->released.notify_all();
    }).detach();
}

bool PipelineRelease::waitUntilReleased(std::chrono::milliseconds bound)
{
    std::unique_lock lock(m_state->mutex);
    return m_state->released.wait_for(lock, bound, [this] { return m_state->pending == 0; });
}
