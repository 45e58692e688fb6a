/*
 * Adds up the histogram bins above a level afresh on each call, then divides by the stored count
 * for the share.
 */
#include "LevelStatistics.h"

#include <algorithm>

uint64_t LevelStatistics::whiteAt(int level) const
{
    uint64_t white = 0;
    for (int value = std::max(level + 1, 0); value < 256; ++value)
        white += histogram[static_cast<size_t>(value)];
    return white;
}

double LevelStatistics::whiteShareAt(int level) const
{
    return count == 0 ? 0.0 : static_cast<double>(whiteAt(level)) / static_cast<double>(count);
}
