#pragma once

#include <cstdint>

// The error codes of the simulated board beyond the shared ones (docs/error-codes.md): its
// replay images and recorded series at Open, the grab error its file injects by default, and
// the grabs of a recorded series.
namespace SimulatedError {
inline constexpr int32_t ReplayUnreadable = 109;
inline constexpr int32_t ReplayTooLarge = 110;
inline constexpr int32_t ReplayWithoutImages = 111;
// [replay] series: the sidecar cannot be read; one of its lines is refused; one of its images is.
inline constexpr int32_t SeriesUnreadable = 112;
inline constexpr int32_t SeriesLineRefused = 113;
inline constexpr int32_t SeriesImageRefused = 114;

inline constexpr int32_t InjectedGrab = 290;
inline constexpr int32_t SourceLost = 291;
// A grab after the last set of a series replayed with at_end=stop.
inline constexpr int32_t SeriesEnded = 292;
// A recorded image that no longer reads as it did at Open (removed, replaced, another size).
inline constexpr int32_t SeriesImageLost = 293;
} // namespace SimulatedError
