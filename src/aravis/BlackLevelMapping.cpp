/*
 * Maps the board's integer offset linearly onto a camera's black level range and snaps it to the
 * camera's increment. Callers check usable() first, as value() relies on a finite, non-empty
 * range.
 */
#include "BlackLevelMapping.h"

#include "BoardLimits.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

bool BlackLevelMapping::usable(const Range& range)
{
    // Very wide limits are refused, since their difference could overflow to infinity.
    return std::isfinite(range.minimum) && std::isfinite(range.maximum) && range.minimum < range.maximum
        && range.maximum - range.minimum < DBL_MAX / 2 && !std::isnan(range.increment);
}

double BlackLevelMapping::value(int32_t offset, const Range& range)
{
    constexpr BoardLimits::Range kOffset = BoardLimits::kOffset;
    const int32_t clamped = std::clamp(offset, kOffset.low, kOffset.high);
    const double share = double(clamped - kOffset.low) / double(kOffset.high - kOffset.low);
    const double span = range.maximum - range.minimum;
    double level = range.minimum + share * span;
    if (range.increment > 0.0 && std::isfinite(range.increment)) {
        // With range 0 to 10, increment 4 and the highest offset, 2.5 steps round to 3, giving 12;
        // that exceeds 10, so floor(2.5) = 2 steps give 8.
        const double steps = std::round((level - range.minimum) / range.increment);
        level = range.minimum + steps * range.increment;
        // A maximum off the grid: the last step below it.
        if (level > range.maximum)
            level = range.minimum + std::floor(span / range.increment) * range.increment;
    }
    return std::clamp(level, range.minimum, range.maximum);
}
