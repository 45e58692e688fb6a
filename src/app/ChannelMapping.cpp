#include "ChannelMapping.h"

std::optional<ChannelSelection> channelSelectionFor(int32_t position)
{
    if (position >= 0 && position <= 3)
        return ChannelSelection{1, position};
    // The pair entries are fixed by position: the pairs starting at channels 0 and 2.
    if (position == 4)
        return ChannelSelection{2, 0};
    if (position == 5)
        return ChannelSelection{2, 2};
    return std::nullopt;
}
