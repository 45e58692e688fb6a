#pragma once

#include <cstdint>

// The board's hardware binarization: 1 (white) where a grey level is above the level, packed
// eight pixels per byte, most significant bit first, each row padded to whole bytes.
class Binarizer {
public:
    // grey: width x height bytes, rows packed; binary: height rows of (width + 7) / 8 bytes.
    // Widths above the board limit of 8192 are cut at the limit.
    static void binarize(const uint8_t* grey, int32_t width, int32_t height, int32_t level, uint8_t* binary);

private:
    static void packRow(const uint8_t* row, int32_t width, uint8_t level, uint8_t* out);
};
