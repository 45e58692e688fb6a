#include "ChannelMapping.h"

#include <gtest/gtest.h>

#include <climits>

struct MappingCase {
    const char* entry; // what the list shows at this position
    int32_t position;
    std::optional<ChannelChoice> expected;
};

void PrintTo(const MappingCase& c, std::ostream* os) { *os << c.entry << " at " << c.position; }

class ChannelMapping : public ::testing::TestWithParam<MappingCase> { };

// A shifted table, a pair sent as a single channel, or a call for an unmapped position.
TEST_P(ChannelMapping, MapsPositionToModeAndChannel)
{
    EXPECT_EQ(channelChoiceFor(GetParam().position), GetParam().expected);
}

// Four-channel board, pair factor 2: CH0..CH3, CH0-1, CH2-3, CH4-5, CH6-7.
INSTANTIATE_TEST_SUITE_P(FourChannelList, ChannelMapping,
    ::testing::Values(MappingCase { "CH0", 0, ChannelChoice { 1, 0 } },
        MappingCase { "CH1", 1, ChannelChoice { 1, 1 } }, MappingCase { "CH2", 2, ChannelChoice { 1, 2 } },
        MappingCase { "CH3", 3, ChannelChoice { 1, 3 } }, MappingCase { "CH0-1", 4, ChannelChoice { 2, 0 } },
        MappingCase { "CH2-3", 5, ChannelChoice { 2, 2 } }, MappingCase { "CH4-5", 6, std::nullopt },
        MappingCase { "CH6-7", 7, std::nullopt }));

// Two-channel board: CH0, CH1, CH0-1, CH2-3. The mapping goes by position, not by the entry's
// text, so the pair entries at 2 and 3 are sent as single channels 2 and 3.
INSTANTIATE_TEST_SUITE_P(TwoChannelList, ChannelMapping,
    ::testing::Values(MappingCase { "CH0", 0, ChannelChoice { 1, 0 } },
        MappingCase { "CH1", 1, ChannelChoice { 1, 1 } }, MappingCase { "CH0-1", 2, ChannelChoice { 1, 2 } },
        MappingCase { "CH2-3", 3, ChannelChoice { 1, 3 } }));

// No selection and out-of-range positions must send nothing rather than wrap or clamp.
INSTANTIATE_TEST_SUITE_P(NoEntry, ChannelMapping,
    ::testing::Values(MappingCase { "no selection", -1, std::nullopt },
        MappingCase { "lowest", INT32_MIN, std::nullopt },
        MappingCase { "highest", INT32_MAX, std::nullopt }));
