#pragma once

#include <cstdint>

// The error codes of the GStreamer board beyond those it shares with the simulated board
// (docs/error-codes.md): Open codes 13x, grab codes 23x.
namespace GstError {
inline constexpr int32_t NoSourceNamed = 130;
inline constexpr int32_t DescriptionInvalid = 131;
inline constexpr int32_t ElementMissing = 132;
inline constexpr int32_t ElementRefused = 133;
inline constexpr int32_t SourceNotStarted = 134;
inline constexpr int32_t CapsNotNegotiated = 135;
inline constexpr int32_t GStreamerUnavailable = 136;
inline constexpr int32_t OpenMemoryBound = 137;

inline constexpr int32_t NoFrame = 230;
inline constexpr int32_t EndOfStream = 231;
inline constexpr int32_t SourceLost = 232;
inline constexpr int32_t ExternalTrigger = 233;
inline constexpr int32_t ElementRefusedRunning = 234;
inline constexpr int32_t MemoryBound = 235;
inline constexpr int32_t SourceReopening = 236;
} // namespace GstError
