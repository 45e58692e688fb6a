/*
 * Computes when a grab is ready and whether it timed out, purely from the time passed in, the
 * stored timing and the one origin that both frame and trigger ticks are counted from.
 */
#include "FrameClock.h"

#include <algorithm>

int64_t FrameClock::nextTick(int64_t originUs, int64_t periodUs, int64_t nowUs)
{
    const int64_t elapsed = std::max<int64_t>(0, nowUs - originUs);
    // The tick is strictly later than now: with origin 0 and period 100, a time of 200 gives 300.
    return originUs + (elapsed / periodUs + 1) * periodUs;
}

FrameClock::Plan FrameClock::plan(int32_t triggerMode, int64_t exposureUs, int64_t nowUs) const
{
    if (m_timing.framePeriodUs <= 0)
        return { nowUs, false };
    switch (triggerMode) {
    case 1:
        return { nowUs + exposureUs, false };
    case 2: {
        const int64_t deadline = nowUs + m_timing.triggerTimeoutUs;
        if (m_timing.triggerPeriodUs <= 0)
            return { deadline, true };
        const int64_t trigger = nextTick(m_originUs, m_timing.triggerPeriodUs, nowUs);
        if (trigger > deadline)
            return { deadline, true };
        return { trigger + exposureUs, false };
    }
    default:
        return { nextTick(m_originUs, m_timing.framePeriodUs, nowUs), false };
    }
}
