#pragma once

#include <array>
#include <cstdint>

// The grey levels of a frame or of a region of it.
struct LevelStatistics {
    // Pixels of each level, 0..255.
    std::array<uint64_t, 256> histogram {};
    uint64_t count = 0;
    // 0 when there are no pixels.
    int minimum = 0;
    int maximum = 0;
    double mean = 0.0;
    // Over all the pixels (not a sample's estimate): the square root of the mean squared
    // distance from the mean.
    double standardDeviation = 0.0;

    // The clipped pixels: at 0 and at 255.
    uint64_t atZero() const { return histogram[0]; }
    uint64_t atFull() const { return histogram[255]; }
    // The pixels the board's binarization at this level makes white: those above the level (a
    // level of 255 leaves none); and their share of all, 0 when there are no pixels.
    uint64_t whiteAt(int level) const;
    double whiteShareAt(int level) const;
};
