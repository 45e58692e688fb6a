#pragma once

#include <cstdint>

// The board's grey levels from a frame's luma: studio-range luma (black at 16, white at 235) is
// stretched to 0..255; full-range luma and grey are taken as they are.
class GreyLevels {
public:
    // Frames of this many pixels and more are written around the caches (see copy).
    static constexpr int64_t kStreamedFrom = int64_t { 1 } << 20;

    // The full-range level of a studio-range luma: 16 and below is 0, 235 and above is 255.
    static uint8_t fromStudio(uint8_t luma);
    // Copies width x height samples, one every `step` bytes along rows of `stride` bytes (step 2
    // for the luma of packed 4:2:2 YUV), into packed rows of out. A frame of kStreamedFrom pixels
    // and more is written with stores that go around the caches: it is written once per source
    // frame and then only sampled, by when the caches hold none of it, so plain stores would first
    // read all of it from memory.
    static void copy(const uint8_t* in, int32_t stride, int32_t step, int32_t width, int32_t height,
        bool studio, uint8_t* out);
    // The same for samples side by side (step 1).
    static void copy(
        const uint8_t* in, int32_t stride, int32_t width, int32_t height, bool studio, uint8_t* out)
    {
        copy(in, stride, 1, width, height, studio, out);
    }
};
