#include "Binarizer.h"

#include <algorithm>

void Binarizer::packRow(const uint8_t* row, int32_t width, uint8_t level, uint8_t* out)
{
    const int32_t whole = width / 8;
    for (int32_t b = 0; b < whole; ++b) {
        const uint8_t* p = row + b * 8;
        out[b] = static_cast<uint8_t>((p[0] > level) << 7 | (p[1] > level) << 6 | (p[2] > level) << 5 |
                                      (p[3] > level) << 4 | (p[4] > level) << 3 | (p[5] > level) << 2 |
                                      (p[6] > level) << 1 | (p[7] > level));
    }
    if (const int32_t rest = width % 8) {
        uint8_t last = 0;
        for (int32_t i = 0; i < rest; ++i)
            last = static_cast<uint8_t>(last | (row[whole * 8 + i] > level) << (7 - i));
        out[whole] = last;
    }
}

void Binarizer::binarize(const uint8_t* grey, int32_t width, int32_t height, int32_t level, uint8_t* binary)
{
    const auto clamped = static_cast<uint8_t>(std::clamp(level, 0, 255));
    const size_t stride = static_cast<size_t>((width + 7) / 8);
    for (int32_t y = 0; y < height; ++y)
        packRow(grey + static_cast<size_t>(y) * static_cast<size_t>(width), width, clamped, binary + static_cast<size_t>(y) * stride);
}
