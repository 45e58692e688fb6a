#pragma once

#include <cstdint>

// What every board shares, each written once: the ranges of the settings, the channel slots and
// board types, and the largest board any file may ask for.
namespace BoardLimits {

// The values a setting may take; a value outside is refused and the one in force kept.
struct Range {
    int32_t low;
    int32_t high;

    constexpr bool contains(int64_t value) const { return value >= low && value <= high; }
};
inline constexpr Range kOffset { -512, 511 };
inline constexpr Range kExposureUs { 1, 1000000 };
inline constexpr Range kImageType { 0, 2 };
inline constexpr Range kBinLevel { 0, 255 };
inline constexpr Range kChannelMode { 1, 2 };
inline constexpr Range kTriggerMode { 0, 2 };
// Any channel number is kept: whether it fits the channel mode is known only at the next grab,
// since the application sets the mode and the channel one after the other.
inline constexpr Range kChannel { INT32_MIN, INT32_MAX };

// Channels 0..3: every board has four image slots, whatever its type.
inline constexpr int kChannelSlots = 4;
inline constexpr int32_t kFourChannelBoard = 6;
inline constexpr int32_t kTwoChannelBoard = 7;
// The two-channel board has channels 0 and 1; every other type has four.
constexpr int32_t channelCount(int32_t boardType)
{
    return boardType == kTwoChannelBoard ? 2 : kChannelSlots;
}
// The type of a board made of one source per channel slot (an empty one for none): two-channel
// while channels 2 and 3 have none.
template <typename Sources> int32_t boardTypeOf(const Sources& sources)
{
    return sources[2].isEmpty() && sources[3].isEmpty() ? kTwoChannelBoard : kFourChannelBoard;
}

// The largest board: a side, and all channels together (four of 4096 x 4096, or two of 8192 x 4096).
inline constexpr int32_t kMaxSide = 8192;
inline constexpr int64_t kMaxTotalPixels = int64_t { 64 } * 1024 * 1024;

} // namespace BoardLimits
