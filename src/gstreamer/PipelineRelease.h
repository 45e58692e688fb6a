#pragma once

#include "Outcome.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class SourcePipeline;

// Lets pipelines go on threads of their own, so that closing the board returns within a bound even
// when a device no longer answers (a V4L2 driver that hangs in its stream-off); the next Open
// waits, within a bound, until the devices of the last one are free again.
class PipelineRelease {
public:
    PipelineRelease() = default;
    // Waits for the pipelines still being let go up to kExitBound and joins their threads; a hung
    // one is left to the process's end.
    ~PipelineRelease();
    PipelineRelease(const PipelineRelease&) = delete;
    PipelineRelease& operator=(const PipelineRelease&) = delete;

    static constexpr std::chrono::milliseconds kExitBound { 2000 };

    // Stops and frees the pipeline on a thread of its own and waits for that up to `wait`; a
    // pipeline not let go by then goes on in the background.
    void release(std::unique_ptr<SourcePipeline> pipeline, std::chrono::milliseconds wait);
    // Starts the pipeline on a thread of its own, so that nothing a source does in its start (a
    // device or a connection that does not answer) holds the caller past `bound`. Within the bound
    // the start's outcome, and the pipeline stays the caller's; past it a refusal, and the pipeline
    // is let go on that thread once its start returns, counted like one being released.
    Outcome start(std::unique_ptr<SourcePipeline>& pipeline, std::chrono::milliseconds bound);
    // True once every pipeline handed over has been let go; false when the time ran out first.
    bool waitUntilReleased(std::chrono::milliseconds bound);

private:
    // Joins the threads once all of them are done, so that none is left running.
    void joinFinished();

    struct State {
        std::mutex mutex;
        std::condition_variable released;
        int pending = 0;
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
    std::vector<std::thread> m_threads;
};
