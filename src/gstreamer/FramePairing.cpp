/*
 * Compares every time in a with every time in b and keeps the indices of the smallest gap.
 */
#include "FramePairing.h"

#include <cstdlib>

std::pair<int, int> FramePairing::closest(const std::vector<int64_t>& a, const std::vector<int64_t>& b)
{
    std::pair<int, int> best { -1, -1 };
    int64_t bestGap = 0;
    // For a = {0, 40} and b = {18, 22}, the gaps 18, 22, 22, 18 give {1, 1}.
    for (size_t i = 0; i < a.size(); ++i) {
        for (size_t j = 0; j < b.size(); ++j) {
            const int64_t gap = std::llabs(a[i] - b[j]);
            // <= so that a later (newer) pair wins a tie.
            if (best.first < 0 || gap <= bestGap) {
                best = { static_cast<int>(i), static_cast<int>(j) };
                bestGap = gap;
            }
        }
    }
    return best;
}
