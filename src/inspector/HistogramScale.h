#pragma once

#include <cstdint>

// Where the inspector's histogram draws: 256 bins side by side over a view's width, bars from
// the bottom, and the binarization level's marker.
class HistogramScale {
public:
    enum class Axis { Linear, Logarithmic };

    // The bar of count pixels, the tallest bin (peak) taking the whole height; linear in the
    // count or in log(1 + count). A bin with pixels is at least one pixel tall, so a lone pixel
    // shows; nothing when there are no pixels or no height.
    static int barHeight(uint64_t count, uint64_t peak, int height, Axis axis);
    // The left edge of a bin (0..256, 256 giving the right edge of the last) in a view this wide.
    static int binLeft(int bin, int width);
    // The marker of a level: the white pixels are those above it, so it stands on the left edge
    // of the next bin, and on the last column for 255; the level is held to 0..255 first.
    static int levelMarkerX(int level, int width);
};
