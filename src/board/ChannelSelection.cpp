/*
 * Turns a mode and channel into the list to capture.
 */
#include "ChannelSelection.h"

std::vector<int> ChannelSelection::captured(int32_t mode, int32_t channel, int32_t channelCount)
{
    if (mode == 1 && channel >= 0 && channel < channelCount)
        return { channel };
    // With four channels, 2 passes (2 < 3) and gives 2 and 3.
    if (mode == 2 && channel >= 0 && channel % 2 == 0 && channel < channelCount - 1)
        return { channel, channel + 1 };
    return {};
}
