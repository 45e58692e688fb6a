#pragma once

#include <cstdint>
#include <optional>

// What one position of the channel list sends to the device: the channel mode (1 one channel,
// 2 a channel pair) and the channel, or the pair's first channel.
struct ChannelChoice {
    int32_t mode = 0;
    int32_t channel = 0;

    friend bool operator==(const ChannelChoice&, const ChannelChoice&) = default;
};

// The device settings of a channel-list position; nothing for positions with no fixed meaning
// (negative, or 6 and above), whatever the list holds there.
std::optional<ChannelChoice> channelChoiceFor(int32_t position);
