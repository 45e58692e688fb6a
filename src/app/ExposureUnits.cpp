/*
 * Scales milliseconds to microseconds with an overflow check: 250 becomes 250000, and 2147484 is
 * the first positive value refused.
 */
#include "ExposureUnits.h"

#include "ComponentError.h"

namespace {
constexpr int32_t MicrosecondsPerMillisecond = 1000;
}

int32_t exposureMicroseconds(int32_t milliseconds)
{
    int32_t microseconds = 0;
    if (__builtin_mul_overflow(milliseconds, MicrosecondsPerMillisecond, &microseconds))
        throw ComponentError(ErrorNumber::Overflow, QStringLiteral("Overflow"));
    return microseconds;
}
