#pragma once

#include <cstddef>
#include <cstdint>

// A 5 x 7 bitmap font of the ten digits, for drawing channel numbers and frame counters into
// test patterns without a font engine.
class DigitGlyphs {
public:
    static constexpr int kColumns = 5;
    static constexpr int kRows = 7;
    // Whether the cell (column, row) of the digit is lit; false outside the glyph or for a non-digit.
    static bool lit(int digit, int column, int row);
};
