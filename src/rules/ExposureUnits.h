#pragma once

#include <QString>
#include <cstdint>

// The exposure slider counts milliseconds; the device takes microseconds in 32 bits.
// A product that does not fit fails with an overflow ComponentError, never a wrapped value.
int32_t exposureMicroseconds(int32_t milliseconds);
// Exposure in microseconds to whole milliseconds, rounding to nearest with ties to even.
int32_t exposureSliderValue(int32_t microseconds);
// Exposure in microseconds as milliseconds in the sign-reserving form (" 2.5").
QString exposureText(int32_t microseconds);
