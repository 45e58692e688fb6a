#pragma once

#include <cstdint>

// The board's hardware binarization: 1 (white) where a grey level is above the level, packed
// eight pixels per byte, most significant bit first, each row padded to whole bytes.
class Binarizer {
public:
    // The ways a row is packed: eight pixels per step, or 64 with SSE2 (every x86-64 CPU), or 32
    // per instruction with AVX2, asked for at run time. The vector ways leave the pixels after
    // their last whole group to the portable one. All give the same bits.
    enum class Kernel { Portable, Sse2, Avx2 };
    // Whether this CPU runs the kernel, and the fastest that it runs.
    static bool runs(Kernel kernel);
    static Kernel fastest();

    // grey: width x height bytes, rows packed; binary: height rows of (width + 7) / 8 bytes.
    // Widths above the board limit of 8192 are cut at the limit.
    static void binarize(const uint8_t* grey, int32_t width, int32_t height, int32_t level, uint8_t* binary);
    // The same with the given kernel, which must be one this CPU runs.
    static void binarize(
        const uint8_t* grey, int32_t width, int32_t height, int32_t level, uint8_t* binary, Kernel kernel);

private:
    static void packRow(const uint8_t* row, int32_t width, uint8_t level, uint8_t* out, Kernel kernel);
};
