/*
 * Turns pixel counts, bin numbers and levels into view pixels by arithmetic on the arguments
 * alone, keeping no state between calls.
 */
#include "HistogramScale.h"

#include <algorithm>
#include <cmath>

int HistogramScale::barHeight(uint64_t count, uint64_t peak, int height, Axis axis)
{
    if (count == 0 || peak == 0 || height <= 0)
        return 0;
    const double share = axis == Axis::Linear
        ? static_cast<double>(count) / static_cast<double>(peak)
        : std::log1p(static_cast<double>(count)) / std::log1p(static_cast<double>(peak));
    const auto bar = static_cast<int>(std::lround(std::min(share, 1.0) * height));
    return std::max(bar, 1);
}

int HistogramScale::binLeft(int bin, int width)
{
    if (width <= 0)
        return 0;
    const int64_t clamped = std::clamp(bin, 0, 256);
    // The product is 64-bit, so 256 * width cannot overflow; at width 300, bin 1 runs from 300 /
    // 256 = 1 to 600 / 256 = 2.
    return static_cast<int>(clamped * width / 256);
}

int HistogramScale::levelMarkerX(int level, int width)
{
    if (width <= 0)
        return 0;
    return std::min(binLeft(std::clamp(level, 0, 255) + 1, width), width - 1);
}
