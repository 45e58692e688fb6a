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

// The device settings of a channel-list position on a board with channelCount channels. The list
// holds the single channels first, then the pairs CH0-1, CH2-3, ...; a pair entry is sent as what
// it names (CH0-1 pair mode from channel 0, CH2-3 from channel 2) on either board. Nothing for
// positions without an entry the board captures: negative ones, and pairs past CH2-3.
std::optional<ChannelChoice> channelChoiceFor(int32_t position, int32_t channelCount);
