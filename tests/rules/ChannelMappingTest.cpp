#include "ChannelMapping.h"

#include <gtest/gtest.h>

#include <climits>

struct MappingCase {
    const char* name;
    int32_t channelCount;
    int32_t position;
    std::optional<ChannelChoice> expected;
};

class ChannelMapping : public ::testing::TestWithParam<MappingCase> { };

// A shifted table, a pair sent as a single channel (CH0-1 of a two-channel board sent as channel
// 2 can never grab), or a call for a position without a captured entry.
TEST_P(ChannelMapping, MapsPositionToModeAndChannel)
{
    EXPECT_EQ(channelChoiceFor(GetParam().position, GetParam().channelCount), GetParam().expected);
}

// Four-channel board, pair factor 2: CH0..CH3, CH0-1, CH2-3, CH4-5, CH6-7.
INSTANTIATE_TEST_SUITE_P(FourChannelBoard, ChannelMapping,
    ::testing::Values(MappingCase { "CH0", 4, 0, ChannelChoice { 1, 0 } },
        MappingCase { "CH1", 4, 1, ChannelChoice { 1, 1 } },
        MappingCase { "CH2", 4, 2, ChannelChoice { 1, 2 } },
        MappingCase { "CH3", 4, 3, ChannelChoice { 1, 3 } },
        MappingCase { "CH0_1", 4, 4, ChannelChoice { 2, 0 } },
        MappingCase { "CH2_3", 4, 5, ChannelChoice { 2, 2 } }, MappingCase { "CH4_5", 4, 6, std::nullopt },
        MappingCase { "CH6_7", 4, 7, std::nullopt }),
    [](const auto& row) { return std::string(row.param.name); });

// Two-channel board, pair factor 2: CH0, CH1, CH0-1, CH2-3, the pairs right after the channels.
INSTANTIATE_TEST_SUITE_P(TwoChannelBoard, ChannelMapping,
    ::testing::Values(MappingCase { "CH0", 2, 0, ChannelChoice { 1, 0 } },
        MappingCase { "CH1", 2, 1, ChannelChoice { 1, 1 } },
        MappingCase { "CH0_1", 2, 2, ChannelChoice { 2, 0 } },
        MappingCase { "CH2_3", 2, 3, ChannelChoice { 2, 2 } }, MappingCase { "CH4_5", 2, 4, std::nullopt },
        MappingCase { "CH6_7", 2, 5, std::nullopt }),
    [](const auto& row) { return std::string(row.param.name); });

// No selection, out-of-range positions and a board without channels send nothing rather than
// wrap or clamp.
INSTANTIATE_TEST_SUITE_P(NoEntry, ChannelMapping,
    ::testing::Values(MappingCase { "NoSelection", 4, -1, std::nullopt },
        MappingCase { "Lowest", 4, INT32_MIN, std::nullopt },
        MappingCase { "Highest", 4, INT32_MAX, std::nullopt },
        MappingCase { "HighestOnTwoChannels", 2, INT32_MAX, std::nullopt },
        MappingCase { "NoChannels", 0, 0, std::nullopt }),
    [](const auto& row) { return std::string(row.param.name); });
