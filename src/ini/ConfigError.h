#pragma once

#include <cstdint>

// The Open codes of a configuration file that every backend shares (docs/error-codes.md): the
// reader's refusals of the file and its syntax, and the checks every backend's values take.
namespace ConfigError {
inline constexpr int32_t NoConfigPath = 101;
inline constexpr int32_t ConfigMissing = 102;
inline constexpr int32_t ConfigUnreadable = 103;
inline constexpr int32_t ConfigSyntax = 104;
inline constexpr int32_t UnknownKey = 105;
inline constexpr int32_t BadValue = 106;
inline constexpr int32_t OutOfRange = 107;
} // namespace ConfigError
