#include "DeviceSetupTexts.h"
#include "BoardTypes.h"

#include "CallLog.h"

#include <gtest/gtest.h>

#include <limits>

using namespace DeviceSetupTexts;

struct ChannelListCase {
    const char* name;
    int32_t boardType;
    int32_t pairFactor;
    QStringList expected;
};

class ChannelList : public ::testing::TestWithParam<ChannelListCase> { };

// Wrong single-channel counts, a pair too many or too few, or pairs for a non-positive factor.
TEST_P(ChannelList, EntriesInOrder)
{
    EXPECT_EQ(channelEntries(BoardTypes::channelCount(GetParam().boardType), GetParam().pairFactor),
        GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Boards, ChannelList,
    ::testing::Values(
        ChannelListCase { "FourChannelsOnePair", 6, 1, { "CH0", "CH1", "CH2", "CH3", "CH0-1", "CH2-3" } },
        ChannelListCase { "TwoChannelsOnePair", 7, 1, { "CH0", "CH1", "CH0-1" } },
        ChannelListCase { "FourChannelsPairFactorTwo", 6, 2,
            { "CH0", "CH1", "CH2", "CH3", "CH0-1", "CH2-3", "CH4-5", "CH6-7" } },
        ChannelListCase { "TwoChannelsPairFactorThree", 7, 3, { "CH0", "CH1", "CH0-1", "CH2-3", "CH4-5" } },
        ChannelListCase { "PairFactorZero", 6, 0, { "CH0", "CH1", "CH2", "CH3" } },
        ChannelListCase { "PairFactorNegative", 7, -1, { "CH0", "CH1" } },
        ChannelListCase {
            "PairFactorMinimum", 6, std::numeric_limits<int32_t>::min(), { "CH0", "CH1", "CH2", "CH3" } },
        // The 32-bit product overflows: the pair entries are skipped, not wrapped into a huge list.
        ChannelListCase {
            "ProductOverflows", 6, std::numeric_limits<int32_t>::max(), { "CH0", "CH1", "CH2", "CH3" } }),
    [](const auto& param) { return std::string(param.param.name); });

TEST(SliderTexts, LevelPlainOffsetSignReserving)
{
    EXPECT_EQ(binLevelText(128), QStringLiteral("128"));
    EXPECT_EQ(binLevelText(0), QStringLiteral("0"));
    EXPECT_EQ(offsetText(0), QStringLiteral(" 0"));
    EXPECT_EQ(offsetText(-12), QStringLiteral("-12"));
    EXPECT_EQ(offsetText(511), QStringLiteral(" 511"));
}

// A wrong full stop (U+FF61 is required), a blank before the code or a wrong parenthesis.
TEST(SetupMessages, ExactTexts)
{
    EXPECT_EQ(openFailure(5), QString::fromUtf8("ビデオデバイスのオープンに失敗しました\uFF61 (5)"));
    EXPECT_EQ(openFailure(-3), QString::fromUtf8("ビデオデバイスのオープンに失敗しました\uFF61 (-3)"));
    EXPECT_EQ(grabFailure(12), QString::fromUtf8("ビデオの取込に失敗しました\uFF61 (12)"));
    EXPECT_EQ(boardTypeRefused(), QString::fromUtf8("KM3720以外では、本機能は使用できません"));
    EXPECT_EQ(errorTitle(), QString::fromUtf8("エラー"));
    EXPECT_EQ(applicationTitle(), QStringLiteral("LUMOSample"));
}

// ASCII parentheses in the trigger entries, the full-width two (U+FF12) in the last type entry.
TEST(SetupLists, TriggerAndImageTypeEntries)
{
    EXPECT_EQ(triggerEntries(),
        (QStringList { QString::fromUtf8("ノーマル"), QString::fromUtf8("内部トリガ(SW)"),
            QString::fromUtf8("外部トリガ(Ext)") }));
    EXPECT_EQ(imageTypeEntries(),
        (QStringList { QString::fromUtf8("8bitグレイ"), QString::fromUtf8("1画素1bitで2値化"),
            QString::fromUtf8("グレイと\uFF12値の両方") }));
}
