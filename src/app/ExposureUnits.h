#pragma once

#include <cstdint>

// The exposure slider counts milliseconds; the device takes microseconds in 32 bits.
// A product that does not fit fails with an overflow ComponentError, never a wrapped value.
int32_t exposureMicroseconds(int32_t milliseconds);
