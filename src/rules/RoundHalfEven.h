#pragma once

#include <cmath>
#include <cstdint>

// Rounds to nearest, ties to even (the default floating-point rounding mode), as the conversion
// of a double to a 32-bit integer does in the original arithmetic.
inline int32_t roundHalfEven(double value) { return static_cast<int32_t>(std::nearbyint(value)); }
