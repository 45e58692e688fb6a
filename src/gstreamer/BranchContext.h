#pragma once

#include "FramePool.h"
#include "FrameStore.h"

#include <atomic>
#include <cstdint>
#include <gst/gst.h>
#include <memory>

// What GStreamer's threads need of a channel's branch. Shared with the signal, callback and probe
// registrations, so that it lives as long as the pipeline may still call them.
struct BranchContext : std::enable_shared_from_this<BranchContext> {
    std::shared_ptr<FrameStore> store;
    int channel = 0;
    int32_t width = 0;
    int32_t height = 0;
    bool loop = false;
    // The board's channel count.
    int channels = 4;
    GstElement* pipeline = nullptr;
    // The output of the operator's part (the bin holds it); a restart offsets its times.
    GstPad* output = nullptr;
    // Elements the description's bins have added while running (decodebin's decoders, ...).
    std::atomic<int> added { 0 };
    // Set before the pipeline is stopped: a source that ends then is not started again.
    std::atomic<bool> stopping { false };
    // Used by the sink's streaming thread alone. The store keeps its newest frames, an image holds
    // one that may be older and one is being written: with fewer slots every frame would be a new
    // allocation, zeroed and faulted in page by page.
    FramePool pool { FrameStore::kKept + 2 };
};
