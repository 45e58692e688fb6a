#include "ChannelMapping.h"

std::optional<ChannelChoice> channelChoiceFor(int32_t position)
{
    if (position >= 0 && position <= 3)
        return ChannelChoice { 1, position };
    // The pair entries are fixed by position: the pairs starting at channels 0 and 2.
    if (position == 4)
        return ChannelChoice { 2, 0 };
    if (position == 5)
        return ChannelChoice { 2, 2 };
    return std::nullopt;
}
