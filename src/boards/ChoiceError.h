#pragma once

#include <cstdint>

// The code of the board that chooses its backend by the file (docs/error-codes.md).
namespace ChoiceError {
// [board] backend names no backend.
inline constexpr int32_t UnknownBackend = 124;
} // namespace ChoiceError
