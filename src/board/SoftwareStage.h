#pragma once

#include "BoardBackend.h"
#include "BoardLimits.h"
#include "FramePool.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

// The level work that no source does itself, written once for every backend: the offset laid over
// the grey levels (gain 1, the simulated board's rule in normal trigger mode) and the 1-bit plane
// cut at the binarization level, into the planes the image type asks for. So the same grey
// picture gives the same image on every board.
class SoftwareStage {
public:
    // The frame the channel's image gets: a final frame, or a grey one that needs nothing, as it
    // is; else a frame of the channel's pool, written from the grey levels.
    std::shared_ptr<const ImageFrame> finish(
        int channel, const CapturedFrame& captured, const BoardSettings& settings);
    // Lets go of the pooled frames (at Close).
    void clear();

private:
    std::array<FramePool, BoardLimits::kChannelSlots> m_pools;
    // The levels of a 1-bit-only image, before they are cut.
    std::vector<uint8_t> m_scratch;
};
