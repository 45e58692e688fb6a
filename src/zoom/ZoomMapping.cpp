/*
 * Converts between image and screen pixels: zoomedExtent rounds up to screen size, sourceIndex
 * rounds down to an image pixel, and fillIndexTable repeats the latter. Both roundings shift by
 * kSnap in opposite directions, so they agree on exact products.
 */
#include "ZoomMapping.h"

#include <algorithm>
#include <cmath>

namespace {
// Absorbs the rounding of zooms such as 273/640, whose products should land on whole pixels.
constexpr double kSnap = 1e-6;
} // namespace

bool isAcceptableZoom(double zoom) { return std::isfinite(zoom) && zoom > 0.0; }

int32_t zoomedExtent(int32_t imagePixels, double zoom)
{
    if (imagePixels <= 0 || !isAcceptableZoom(zoom))
        return 0;
    // 3 pixels at zoom 0.5 give 1.5, hence 2 screen pixels.
    const double extent = std::ceil(static_cast<double>(imagePixels) * zoom - kSnap);
    return static_cast<int32_t>(std::clamp(extent, 1.0, static_cast<double>(kMaxZoomedExtent)));
}

int32_t sourceIndex(int32_t screenPixel, double zoom, int32_t imagePixels)
{
    // The zoom is not tested here, so callers must pass an acceptable one.
    if (imagePixels <= 0 || screenPixel <= 0)
        return 0;
    // Compared in double before the cast, because a tiny zoom sends the quotient past any int.
    const double index = std::floor((static_cast<double>(screenPixel) + kSnap) / zoom);
    const double last = static_cast<double>(imagePixels - 1);
    return static_cast<int32_t>(std::min(index, last));
}

void fillIndexTable(
    std::vector<int32_t>& table, int32_t first, int32_t count, double zoom, int32_t imagePixels)
{
    table.resize(static_cast<size_t>(std::max(count, 0)));
    for (int32_t i = 0; i < count; ++i)
        table[static_cast<size_t>(i)] = sourceIndex(first + i, zoom, imagePixels);
}

int32_t traceY(uint8_t level, int32_t viewportHeight)
{
    if (viewportHeight <= 1)
        return 0;
    const int32_t span = viewportHeight - 1;
    // Height 101 gives span 100: level 128 rounds 50.2 to 50, so y is 50.
    return span - static_cast<int32_t>(std::lround(static_cast<double>(level) * span / 255.0));
}

int32_t aScopeRow(std::optional<int32_t> rowUnderPointer, int32_t imageHeight)
{
    if (rowUnderPointer && *rowUnderPointer >= 0 && *rowUnderPointer < imageHeight)
        return *rowUnderPointer;
    return std::max(imageHeight, 0) / 2;
}
