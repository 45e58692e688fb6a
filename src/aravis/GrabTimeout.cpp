/*
 * Sums a grab's longest wait in microseconds, each part raised to 0 before it counts.
 */
#include "GrabTimeout.h"

#include <algorithm>

int64_t GrabTimeout::us(int32_t triggerMode, int64_t exposureUs, int64_t marginUs, int64_t triggerTimeoutUs)
{
    const int64_t base = std::max<int64_t>(exposureUs, 0) + std::max<int64_t>(marginUs, 0);
    return triggerMode == 2 ? base + std::max<int64_t>(triggerTimeoutUs, 0) : base;
}
