#pragma once

#include <cstdint>

// The board's offset (-512..511) as a value of the camera's own BlackLevel feature: the offset's
// range laid evenly over the camera's range, so -512 is the camera's minimum, 511 its maximum,
// and every step of the slider moves the black level the same way on every camera.
class BlackLevelMapping {
public:
    struct Range {
        double minimum = 0.0;
        double maximum = 0.0;
        double increment = 0.0; // 0 or less: any value between the bounds
    };

    // The value to send, on the increment's grid counted from the minimum and never outside the
    // bounds; offsets outside -512..511 count as the nearer end.
    static double value(int32_t offset, const Range& range);
    // False for bounds a camera cannot mean (not numbers, empty, unbounded).
    static bool usable(const Range& range);
};
