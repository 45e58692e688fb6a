#pragma once

#include <cstdint>

// The error codes of the camera board beyond those it shares with the simulated board
// (docs/error-codes.md): Open codes 12x, grab codes 22x.
namespace CameraError {
inline constexpr int32_t NoCameraNamed = 120;
inline constexpr int32_t CameraNotFound = 121;
inline constexpr int32_t FeatureRefusedAtOpen = 122;
inline constexpr int32_t CameraNamedTwice = 123;

inline constexpr int32_t FrameTimeout = 220;
inline constexpr int32_t CameraLost = 221;
inline constexpr int32_t BadFrame = 222;
inline constexpr int32_t SettingRefused = 223;
} // namespace CameraError
