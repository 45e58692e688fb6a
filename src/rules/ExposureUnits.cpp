#include "ExposureUnits.h"

#include "ComponentError.h"
#include "NumberFormat.h"
#include "RoundHalfEven.h"

namespace {
constexpr int32_t MicrosecondsPerMillisecond = 1000;
}

int32_t exposureMicroseconds(int32_t milliseconds)
{
    int32_t microseconds = 0;
    // 2147483 ms still fits as 2147483000, while 2147484 ms exceeds 2147483647 and throws.
    if (__builtin_mul_overflow(milliseconds, MicrosecondsPerMillisecond, &microseconds))
        throw ComponentError(ErrorNumber::Overflow, QStringLiteral("Overflow"));
    return microseconds;
}

// Dividing by 1000.0 keeps the fraction for the rounding: 2500 gives 2, 3500 gives 4.
int32_t exposureSliderValue(int32_t microseconds) { return roundHalfEven(microseconds / 1000.0); }

QString exposureText(int32_t microseconds) { return NumberFormat::signReserving(microseconds / 1000.0); }
