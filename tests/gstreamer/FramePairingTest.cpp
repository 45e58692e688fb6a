#include "FramePairing.h"
#include "ElementPackages.h"
#include "GreyLevels.h"

#include <gtest/gtest.h>

namespace {

struct PairCase {
    const char* name;
    std::vector<int64_t> a;
    std::vector<int64_t> b;
    std::pair<int, int> expected;
};

class FramePairingCases : public ::testing::TestWithParam<PairCase> { };

// A pair grab must return the two frames taken closest together, not simply each newest.
TEST_P(FramePairingCases, PicksTheClosestPair)
{
    EXPECT_EQ(FramePairing::closest(GetParam().a, GetParam().b), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Times, FramePairingCases,
    ::testing::Values(PairCase { "one_each", { 100 }, { 130 }, { 0, 0 } },
        PairCase { "newest_of_b_is_too_late", { 100 }, { 90, 160 }, { 0, 0 } },
        PairCase { "older_a_matches_newest_b", { 40, 73, 106 }, { 70 }, { 1, 0 } },
        PairCase { "tie_takes_the_newer_pair", { 100, 200 }, { 150 }, { 1, 0 } },
        PairCase { "equal_rates_newest_pair", { 0, 33, 66 }, { 1, 34, 67 }, { 2, 2 } },
        PairCase { "empty_a", {}, { 1 }, { -1, -1 } }, PairCase { "empty_b", { 1 }, {}, { -1, -1 } }),
    [](const ::testing::TestParamInfo<PairCase>& row) { return std::string(row.param.name); });

// Studio-range luma (black 16, white 235) becomes the board's 0..255; beyond both ends clamps.
TEST(GreyLevels, StretchesStudioRangeToFullRange)
{
    EXPECT_EQ(GreyLevels::fromStudio(0), 0);
    EXPECT_EQ(GreyLevels::fromStudio(16), 0);
    EXPECT_EQ(GreyLevels::fromStudio(126), 128);
    EXPECT_EQ(GreyLevels::fromStudio(235), 255);
    EXPECT_EQ(GreyLevels::fromStudio(255), 255);
    // Rows with padding are packed; a full-range source is copied as it is.
    const uint8_t in[] = { 16, 235, 9, 9, 126, 0, 9, 9 };
    uint8_t out[4] = {};
    GreyLevels::copy(in, 4, 2, 2, true, out);
    EXPECT_EQ(std::vector<uint8_t>(out, out + 4), (std::vector<uint8_t> { 0, 255, 128, 0 }));
    GreyLevels::copy(in, 4, 2, 2, false, out);
    EXPECT_EQ(std::vector<uint8_t>(out, out + 4), (std::vector<uint8_t> { 16, 235, 126, 0 }));
}

// The operator is told which Debian package brings a missing element.
TEST(ElementPackages, NamesThePackageOfAnElement)
{
    EXPECT_EQ(ElementPackages::debianPackage(QStringLiteral("v4l2src")),
        QStringLiteral("gstreamer1.0-plugins-good"));
    EXPECT_EQ(
        ElementPackages::debianPackage(QStringLiteral("avdec_h264")), QStringLiteral("gstreamer1.0-libav"));
    EXPECT_EQ(
        ElementPackages::debianPackage(QStringLiteral("vaapih264dec")), QStringLiteral("gstreamer1.0-vaapi"));
    EXPECT_EQ(ElementPackages::debianPackage(QStringLiteral("valve")), QStringLiteral("libgstreamer1.0-0"));
    EXPECT_EQ(ElementPackages::debianPackage(QStringLiteral("nosuchthing")), QString());
    EXPECT_EQ(ElementPackages::describe(QStringLiteral("nosuchthing")), QStringLiteral("nosuchthing"));
}

} // namespace
