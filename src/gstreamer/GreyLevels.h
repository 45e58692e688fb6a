#pragma once

#include <cstdint>

// The board's grey levels from what GStreamer's converter delivers as GRAY8: a source in studio
// range (YUV with black at 16 and white at 235) is stretched to 0..255; a full-range source
// (grey, RGB, full-range YUV) is taken as it is.
class GreyLevels {
public:
    // The full-range level of a studio-range luma: 16 and below is 0, 235 and above is 255.
    static uint8_t fromStudio(uint8_t luma);
    // Copies width x height pixels from rows of stride bytes into packed rows of out.
    static void copy(
        const uint8_t* in, int32_t stride, int32_t width, int32_t height, bool studio, uint8_t* out);
};
