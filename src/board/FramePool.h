#pragma once

#include "ImageFrame.h"

#include <memory>
#include <vector>

// A few frames per channel that the board writes in turn: a frame nobody else holds any more is
// written again in place, so that steady grabbing allocates nothing.
class FramePool {
public:
    // At most slots frames are kept for writing again; more may be out at once.
    explicit FramePool(size_t slots = kDefaultSlots)
        : m_slots(slots)
    {
    }

    // A frame of this size and content that only the pool holds, its planes sized (not cleared).
    std::shared_ptr<ImageFrame> acquire(int32_t width, int32_t height, ImageContent content);
    void clear() { m_frames.clear(); }

private:
    static constexpr size_t kDefaultSlots = 3;
    size_t m_slots;
    std::vector<std::shared_ptr<ImageFrame>> m_frames;
    size_t m_next = 0;
};
