#include "ChannelMapping.h"

namespace {
// The board captures these two pairs only, whatever its pair factor lists.
constexpr int32_t kMappedPairs = 2;
} // namespace

std::optional<ChannelChoice> channelChoiceFor(int32_t position, int32_t channelCount)
{
    if (position < 0 || channelCount <= 0)
        return std::nullopt;
    if (position < channelCount)
        return ChannelChoice { 1, position };
    const int32_t pair = position - channelCount;
    if (pair < kMappedPairs)
        return ChannelChoice { 2, 2 * pair };
    return std::nullopt;
}
