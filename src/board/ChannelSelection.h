#pragma once

#include <cstdint>
#include <vector>

// Which channels a grab captures for a channel mode and selected channel.
class ChannelSelection {
public:
    // Mode 1: the channel itself, if the board has it. Mode 2: the pair that starts at an even
    // channel, if the board has both. Empty for any other combination.
    static std::vector<int> captured(int32_t mode, int32_t channel, int32_t channelCount);
};
