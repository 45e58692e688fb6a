#include "GridLayout.h"

#include <gtest/gtest.h>

struct DisplaySizeCase {
    const char* name;
    float outerWidth;
    float outerHeight;
    float width;
    float height;
};

class DisplaySizeTable : public ::testing::TestWithParam<DisplaySizeCase> { };

// Catches a wrong allowance, a size taken from the inner instead of display 0's corner, a
// rounded half twip and a negative size for a window smaller than the layout.
TEST_P(DisplaySizeTable, HalfOfWhatTheAllowancesLeave)
{
    const DisplaySizeCase& row = GetParam();
    const GridDisplaySize size = gridDisplaySize(row.outerWidth, row.outerHeight, 4320.0f, 120.0f);
    EXPECT_FLOAT_EQ(size.width, row.width);
    EXPECT_FLOAT_EQ(size.height, row.height);
}

INSTANTIATE_TEST_SUITE_P(Sizes, DisplaySizeTable,
    ::testing::Values(DisplaySizeCase { "DesignExample", 12810, 8400, 4145, 3890 },
        DisplaySizeCase { "ExactMinimum", 4520, 620, 0, 0 },
        DisplaySizeCase { "BelowMinimum", 3000, 400, 0, 0 },
        DisplaySizeCase { "OneTwipAboveMinimum", 4521, 621, 0.5f, 0.5f },
        DisplaySizeCase { "HalfTwipHeight", 12810, 8395, 4145, 3887.5f },
        DisplaySizeCase { "FullHdMaximized", 28800, 16200, 12140, 7790 }),
    [](const auto& row) { return std::string(row.param.name); });

struct PlacementCase {
    const char* name;
    float width0;
    float height0;
    float rightLeft;
    float lowerTop;
};

class LowerRightTable : public ::testing::TestWithParam<PlacementCase> { };

// Catches a missing or doubled gap and the right column placed from the height or vice versa.
TEST_P(LowerRightTable, OneGapAfterDisplayZero)
{
    const PlacementCase& row = GetParam();
    const GridLowerRightPlacement place = gridLowerRightPlacement(4320.0f, 120.0f, row.width0, row.height0);
    EXPECT_FLOAT_EQ(place.rightColumnLeft, row.rightLeft);
    EXPECT_FLOAT_EQ(place.lowerRowTop, row.lowerTop);
}

INSTANTIATE_TEST_SUITE_P(Placements, LowerRightTable,
    ::testing::Values(PlacementCase { "DesignExample", 4145, 3890, 8515, 4060 },
        PlacementCase { "ZeroSize", 0, 0, 4370, 170 },
        PlacementCase { "SnappedSize", 4140, 3885, 8510, 4055 }),
    [](const auto& row) { return std::string(row.param.name); });
