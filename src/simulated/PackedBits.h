#pragma once

#include <cstdint>

// Runs of pixels in a 1-bit row packed eight per byte, the first pixel in the most significant
// bit: what the pattern generator needs to draw its overlays straight into the binarized plane.
class PackedBits {
public:
    // Sets pixels [x0, x1) of the row to 1 (on) or 0; an empty range changes nothing.
    static void fill(uint8_t* row, int64_t x0, int64_t x1, bool on);
    // Zeroes the bits after the last of width pixels in the row's last byte, as the binarizer pads.
    static void clearPadding(uint8_t* row, int32_t width);
    // Sets every pixel of a plane of height rows (of (width + 7) / 8 bytes) to 1 (on) or 0, the
    // padding bits 0.
    static void fillPlane(uint8_t* plane, int32_t width, int32_t height, bool on);
};
