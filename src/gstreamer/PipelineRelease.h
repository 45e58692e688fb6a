#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

class SourcePipeline;

// Lets pipelines go on threads of their own, so that closing the board returns at once even when
// a device no longer answers (a V4L2 driver that hangs in its stream-off); the next Open waits,
// within a bound, until the devices of the last one are free again.
class PipelineRelease {
public:
    PipelineRelease() = default;
    // Waits for the pipelines still being let go up to kExitBound; a hung one is left to the
    // process's end.
    ~PipelineRelease();
    PipelineRelease(const PipelineRelease&) = delete;
    PipelineRelease& operator=(const PipelineRelease&) = delete;

    static constexpr std::chrono::milliseconds kExitBound { 2000 };

    // Returns at once; the pipeline is stopped and freed in the background.
    void release(std::unique_ptr<SourcePipeline> pipeline);
    // True once every pipeline handed over has been let go; false when the time ran out first.
    bool waitUntilReleased(std::chrono::milliseconds bound);

private:
    struct State {
        std::mutex mutex;
        std::condition_variable released;
        int pending = 0;
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
};
