#pragma once

#include <cstdint>
#include <utility>
#include <vector>

// The two frames of a pair grab: of two channels' candidate capture times (oldest first), the
// pair whose times are closest; of equally close pairs the newest.
class FramePairing {
public:
    // Indices into a and b; {-1, -1} when either is empty.
    static std::pair<int, int> closest(const std::vector<int64_t>& a, const std::vector<int64_t>& b);
};
