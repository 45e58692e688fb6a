#include "ZoomSteps.h"

#include <gtest/gtest.h>

struct FitCase {
    const char* name;
    float widthTwips;
    float heightTwips;
    ScreenMetrics metrics;
    int32_t imageWidth;
    int32_t imageHeight;
    std::optional<double> zoom;
};

class FitTable : public ::testing::TestWithParam<FitCase> { };

// Catches the larger ratio taken, pixels rounded before dividing, the two screen factors swapped,
// integer division, and a division by an image without pixels.
TEST_P(FitTable, SmallerRatioOfTheUnroundedExtent)
{
    const FitCase& row = GetParam();
    const std::optional<double> zoom
        = fitZoom(row.widthTwips, row.heightTwips, row.metrics, row.imageWidth, row.imageHeight);
    ASSERT_EQ(zoom.has_value(), row.zoom.has_value());
    EXPECT_DOUBLE_EQ(zoom.value_or(0.0), row.zoom.value_or(0.0));
}

INSTANTIATE_TEST_SUITE_P(Ratios, FitTable,
    ::testing::Values(FitCase { "DesignExample", 4095, 3855, { 15, 15 }, 640, 480, 0.4265625 },
        FitCase { "VerticalSmaller", 4095, 3855, { 15, 15 }, 200, 400, 257.0 / 400.0 },
        FitCase { "EqualRatios", 4095, 3855, { 15, 15 }, 546, 514, 0.5 },
        // 4100 twips are 273.33 pixels; rounding first would give 273 / 100.
        FitCase { "FractionalPixels", 4100, 30000, { 15, 15 }, 100, 100, 4100.0 / 15.0 / 100.0 },
        FitCase { "DifferentScreenFactors", 4000, 4000, { 10, 20 }, 100, 100, 2.0 },
        FitCase { "LargerThanTen", 4095, 3855, { 15, 15 }, 20, 20, 257.0 / 20.0 },
        FitCase { "ZeroWidthImage", 4095, 3855, { 15, 15 }, 0, 480, std::nullopt },
        FitCase { "ZeroHeightImage", 4095, 3855, { 15, 15 }, 640, 0, std::nullopt },
        // A window shrunk below the grid leaves display 0 at 0 twips; a zoom of 0 was refused.
        FitCase { "ZeroWidthDisplay", 0, 3855, { 15, 15 }, 640, 480, std::nullopt },
        FitCase { "ZeroHeightDisplay", 4095, 0, { 15, 15 }, 640, 480, std::nullopt }),
    [](const auto& row) { return std::string(row.param.name); });

struct StepCase {
    const char* name;
    double zoom;
    std::optional<double> out;
    double in;
    bool minusEnabled;
    bool plusEnabled;
};

class StepTable : public ::testing::TestWithParam<StepCase> { };

// Catches mirrored limits ("－" at 0.5, "＋" above 10.0), a step to zero or below handed to a display,
// and a wrong step size.
TEST_P(StepTable, StepsAndButtonRules)
{
    const StepCase& row = GetParam();
    ASSERT_EQ(zoomedOut(row.zoom).has_value(), row.out.has_value());
    EXPECT_DOUBLE_EQ(zoomedOut(row.zoom).value_or(0.0), row.out.value_or(0.0));
    EXPECT_DOUBLE_EQ(zoomedIn(row.zoom), row.in);
    EXPECT_EQ(zoomOutEnabled(row.zoom), row.minusEnabled);
    EXPECT_EQ(zoomInEnabled(row.zoom), row.plusEnabled);
}

INSTANTIATE_TEST_SUITE_P(Zooms, StepTable,
    ::testing::Values(StepCase { "Unit", 1.0, 0.5, 1.5, true, true },
        StepCase { "LowerLimit", 0.5, std::nullopt, 1.0, false, true },
        StepCase { "JustAboveLowerLimit", 0.75, 0.25, 1.25, true, true },
        StepCase { "BelowLowerLimit", 0.4265625, std::nullopt, 0.9265625, false, true },
        StepCase { "UpperLimit", 10.0, 9.5, 10.5, true, true },
        StepCase { "AboveUpperLimit", 10.5, 10.0, 11.0, true, false }),
    [](const auto& row) { return std::string(row.param.name); });
