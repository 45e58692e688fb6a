#pragma once

#include <cstdint>

// The error codes of the simulated board beyond the shared ones (docs/error-codes.md): its
// replay images at Open, and the grab error its file injects by default.
namespace SimulatedError {
inline constexpr int32_t ReplayUnreadable = 109;
inline constexpr int32_t ReplayTooLarge = 110;
inline constexpr int32_t ReplayWithoutImages = 111;

inline constexpr int32_t InjectedGrab = 290;
inline constexpr int32_t SourceLost = 291;
} // namespace SimulatedError
