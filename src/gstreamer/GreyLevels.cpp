#include "GreyLevels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace {

std::array<uint8_t, 256> studioTable()
{
    std::array<uint8_t, 256> table {};
    for (int luma = 0; luma < 256; ++luma)
        table[static_cast<size_t>(luma)]
            = static_cast<uint8_t>(std::clamp(std::lround((luma - 16) * 255.0 / 219.0), 0L, 255L));
    return table;
}

const std::array<uint8_t, 256>& table()
{
    static const std::array<uint8_t, 256> stretch = studioTable();
    return stretch;
}

} // namespace

uint8_t GreyLevels::fromStudio(uint8_t luma) { return table()[luma]; }

void GreyLevels::copy(
    const uint8_t* in, int32_t stride, int32_t width, int32_t height, bool studio, uint8_t* out)
{
    const auto w = static_cast<size_t>(width);
    const uint8_t* stretch = table().data();
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* row = in + static_cast<size_t>(y) * static_cast<size_t>(stride);
        uint8_t* target = out + static_cast<size_t>(y) * w;
        if (!studio) {
            std::memcpy(target, row, w);
            continue;
        }
        for (size_t x = 0; x < w; ++x)
            target[x] = stretch[row[x]];
    }
}
