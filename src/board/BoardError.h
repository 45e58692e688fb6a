#pragma once

#include <cstdint>

// The error codes every board reports through GetErrorCode (documented in docs/error-codes.md):
// the front end's grab refusals, and the codes more than one backend gives. A configuration
// file's own codes are ConfigError's; each backend adds a range of its own.
namespace BoardError {
inline constexpr int32_t None = 0;

inline constexpr int32_t ImageTooLarge = 108;

inline constexpr int32_t NotOpen = 201;
inline constexpr int32_t NoBoundImage = 202;
inline constexpr int32_t BadChannelSelection = 203;
inline constexpr int32_t TriggerTimeout = 204;
} // namespace BoardError
