#pragma once

#include <cstdint>

// The error codes the simulated board reports through GetErrorCode (documented in
// docs/error-codes.md). Open codes are 1xx, grab codes 2xx; a file may inject codes of its own.
namespace BoardError {
inline constexpr int32_t None = 0;

inline constexpr int32_t NoConfigPath = 101;
inline constexpr int32_t ConfigMissing = 102;
inline constexpr int32_t ConfigUnreadable = 103;
inline constexpr int32_t ConfigSyntax = 104;
inline constexpr int32_t UnknownKey = 105;
inline constexpr int32_t BadValue = 106;
inline constexpr int32_t OutOfRange = 107;
inline constexpr int32_t ImageTooLarge = 108;
inline constexpr int32_t ReplayUnreadable = 109;
inline constexpr int32_t ReplayTooLarge = 110;
inline constexpr int32_t ReplayWithoutImages = 111;

inline constexpr int32_t NotOpen = 201;
inline constexpr int32_t NoBoundImage = 202;
inline constexpr int32_t BadChannelSelection = 203;
inline constexpr int32_t TriggerTimeout = 204;
inline constexpr int32_t InjectedGrab = 290;
} // namespace BoardError
