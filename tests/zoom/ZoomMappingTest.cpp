#include "ZoomMapping.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct ExtentCase {
    int32_t imagePixels;
    double zoom;
    int32_t extent;
};

class ZoomedExtent : public ::testing::TestWithParam<ExtentCase> { };

// Catches an extent one pixel too large after rounding (a needless scroll bar at fit) or too small
// (a lost last column), and overflow at absurd zooms.
TEST_P(ZoomedExtent, CoversEveryImagePixelAndNoMore)
{
    EXPECT_EQ(zoomedExtent(GetParam().imagePixels, GetParam().zoom), GetParam().extent);
}

INSTANTIATE_TEST_SUITE_P(Table, ZoomedExtent,
    ::testing::Values(ExtentCase { 640, 1.0, 640 }, ExtentCase { 640, 273.0 / 640.0, 273 },
        ExtentCase { 640, 0.4265625, 273 }, ExtentCase { 480, 0.4265625, 205 }, ExtentCase { 7, 0.5, 4 },
        ExtentCase { 640, 10.5, 6720 }, ExtentCase { 1, 1e-9, 1 }, ExtentCase { 0, 2.0, 0 },
        ExtentCase { 8192, 1e300, kMaxZoomedExtent }));

struct IndexCase {
    int32_t screenPixel;
    double zoom;
    int32_t imagePixels;
    int32_t index;
};

class SourceIndex : public ::testing::TestWithParam<IndexCase> { };

// Catches centre sampling in place of top-left anchoring, rounding drift at whole multiples of a
// fractional zoom, and indexes past the image at tiny zooms or past the extent.
TEST_P(SourceIndex, NearestNeighbourFromTheTopLeft)
{
    EXPECT_EQ(sourceIndex(GetParam().screenPixel, GetParam().zoom, GetParam().imagePixels), GetParam().index);
}

INSTANTIATE_TEST_SUITE_P(Table, SourceIndex,
    ::testing::Values(IndexCase { 0, 2.0, 10, 0 }, IndexCase { 1, 2.0, 10, 0 }, IndexCase { 2, 2.0, 10, 1 },
        IndexCase { 1, 0.5, 10, 2 }, IndexCase { 5, 2.5, 10, 2 }, IndexCase { 4, 2.5, 10, 1 },
        IndexCase { 273, 0.4265625, 640, 639 }, IndexCase { 3, 0.6, 10, 5 }, IndexCase { 9, 0.75, 100, 12 },
        IndexCase { 100, 1.0, 10, 9 }, IndexCase { 5, 1e-300, 10, 9 }));

// Catches refusing a legal zoom or taking one that breaks the arithmetic.
TEST(AcceptableZoom, PositiveFiniteOnly)
{
    for (double zoom : { 0.0, -0.0, -1.0, std::nan(""), std::numeric_limits<double>::infinity(),
             -std::numeric_limits<double>::infinity() })
        EXPECT_FALSE(isAcceptableZoom(zoom)) << zoom;
    for (double zoom : { 1e-9, 0.4265625, 1.0, 10.5, 1e9 })
        EXPECT_TRUE(isAcceptableZoom(zoom)) << zoom;
}

// Catches an upside-down trace or one that leaves the viewport at the extremes.
TEST(TraceY, ZeroAtTheBottomFullScaleAtTheTop)
{
    EXPECT_EQ(traceY(0, 257), 256);
    EXPECT_EQ(traceY(255, 257), 0);
    EXPECT_EQ(traceY(51, 256), 204); // 51 of 255 is a fifth of the 255-pixel span
    EXPECT_EQ(traceY(0, 1), 0);
    EXPECT_EQ(traceY(200, 0), 0);
}

// Catches a pointer row outside the image being used, and a wrong middle row.
TEST(AScopeRow, PointerRowInsideTheImageElseTheMiddle)
{
    EXPECT_EQ(aScopeRow(std::nullopt, 480), 240);
    EXPECT_EQ(aScopeRow(17, 480), 17);
    EXPECT_EQ(aScopeRow(480, 480), 240);
    EXPECT_EQ(aScopeRow(-1, 480), 240);
    EXPECT_EQ(aScopeRow(std::nullopt, 1), 0);
}

} // namespace
