#include "FrameStatistics.h"
#include "HistogramScale.h"
#include "ImageFrame.h"
#include "InspectorTexts.h"
#include "ProfileMarkers.h"
#include "ProfileScale.h"
#include "RegionFromDrag.h"

#include <gtest/gtest.h>

namespace {

using Axis = HistogramScale::Axis;

// Catches a bar scaled by the wrong peak or axis, a lone pixel rounded away, a bar above the view,
// and a division by a zero peak or height.
TEST(HistogramScale, BarHeights)
{
    const struct {
        uint64_t count, peak;
        int height;
        Axis axis;
        int bar;
    } cases[] = {
        { 0, 100, 50, Axis::Linear, 0 },
        { 100, 100, 50, Axis::Linear, 50 },
        { 50, 100, 50, Axis::Linear, 25 },
        { 1, 1'000'000, 50, Axis::Linear, 1 },
        { 1, 1'000'000, 50, Axis::Logarithmic, 3 }, // log 2 / log 1000001 of 50 is 2.51
        { 1000, 1'000'000, 100, Axis::Logarithmic, 50 },
        { 10, 100, 60, Axis::Logarithmic, 31 },
        { 100, 100, 60, Axis::Logarithmic, 60 },
        { 0, 100, 60, Axis::Logarithmic, 0 },
        { 7, 0, 50, Axis::Linear, 0 },
        { 7, 7, 0, Axis::Logarithmic, 0 },
        { 9, 7, 50, Axis::Linear, 50 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(HistogramScale::barHeight(c.count, c.peak, c.height, c.axis), c.bar)
            << c.count << " of " << c.peak << " in " << c.height
            << (c.axis == Axis::Linear ? " linear" : " log");
}

// The marker stands between the level's bin and the next, since the white pixels are those above
// the level: catches a marker on the level's own left edge, one off the view at 255, and levels
// outside 0..255 taken as they come.
TEST(HistogramScale, BinsAndTheLevelMarker)
{
    const struct {
        int bin, width, left;
    } bins[] = { { 0, 512, 0 }, { 128, 512, 256 }, { 256, 512, 512 }, { 1, 300, 1 }, { 255, 300, 298 },
        { 300, 300, 300 }, { 5, 0, 0 } };
    for (const auto& b : bins)
        EXPECT_EQ(HistogramScale::binLeft(b.bin, b.width), b.left) << b.bin << " in " << b.width;
    const struct {
        int level, width, x;
    } markers[] = { { 128, 512, 258 }, { 0, 256, 1 }, { 254, 256, 255 }, { 255, 256, 255 }, { 255, 512, 511 },
        { -5, 256, 1 }, { 300, 256, 255 }, { 128, 0, 0 } };
    for (const auto& m : markers)
        EXPECT_EQ(HistogramScale::levelMarkerX(m.level, m.width), m.x) << m.level << " in " << m.width;
}

// Catches a column past the row's end, a negative view column taken as is, and markers drawn on a
// column other than the one a click picks there (the view wider and narrower than the row).
TEST(ProfileScale, ColumnsAndBack)
{
    const struct {
        int x, viewWidth;
        int32_t imageWidth, column;
    } cases[] = { { 0, 512, 640, 0 }, { 511, 512, 640, 638 }, { 512, 512, 640, 639 }, { -3, 512, 640, 0 },
        { 100, 512, 1, 0 }, { 5, 512, 0, 0 }, { 5, 0, 640, 0 }, { 255, 512, 100, 49 } };
    for (const auto& c : cases)
        EXPECT_EQ(ProfileScale::columnAt(c.x, c.viewWidth, c.imageWidth), c.column)
            << c.x << " of " << c.viewWidth << " over " << c.imageWidth;
    for (const int32_t imageWidth : { 1, 7, 100, 512, 2048 })
        for (int32_t column = 0; column < imageWidth; column += std::max(1, imageWidth / 50)) {
            const int x = ProfileScale::xOf(column, 512, imageWidth);
            ASSERT_GE(x, 0);
            ASSERT_LT(x, 512);
            if (imageWidth <= 512) {
                ASSERT_EQ(ProfileScale::columnAt(x, 512, imageWidth), column)
                    << column << " of " << imageWidth;
            }
        }
}

// Catches a distance that goes negative when B lies left of A, a difference taken the wrong way
// round, and markers past a narrower row still measured.
TEST(ProfileMarkers, DistanceAndLevelDifference)
{
    const std::vector<uint8_t> row { 10, 20, 250, 0, 128 };
    const struct {
        std::optional<int32_t> a, b;
        std::optional<int32_t> distance, difference;
    } cases[] = {
        { 0, 2, 2, 240 },
        { 2, 0, 2, -240 },
        { 3, 3, 0, 0 },
        { 4, 3, 1, -128 },
        { 1, std::nullopt, std::nullopt, std::nullopt },
        { std::nullopt, 1, std::nullopt, std::nullopt },
        { 1, 5, std::nullopt, std::nullopt },
        { -1, 2, std::nullopt, std::nullopt },
    };
    for (const auto& c : cases) {
        ProfileMarkers markers;
        markers.a = c.a;
        markers.b = c.b;
        const auto measure = markers.measure(row);
        ASSERT_EQ(measure.has_value(), c.distance.has_value()) << c.a.value_or(-9) << "," << c.b.value_or(-9);
        if (measure) {
            EXPECT_EQ(measure->distance, *c.distance);
            EXPECT_EQ(measure->levelDifference, *c.difference);
        }
    }
    EXPECT_FALSE(ProfileMarkers().measure({}).has_value());
}

// The drag's ends go through the same mapping as the display's picture and pixel readout (the
// readout's cases reappear here): catches the scroll position or the zoom left out, a rectangle
// that depends on the drag's direction, ends past the image kept, and a click taken as a region.
TEST(RegionFromDrag, RectangleInImagePixels)
{
    const QSize image(320, 240);
    const struct {
        const char* name = nullptr;
        double zoom = 1.0;
        QPoint scroll, press, release;
        QRect region;
    } cases[] = {
        { "zoom 1", 1.0, {}, { 10, 20 }, { 50, 60 }, QRect(QPoint(10, 20), QPoint(50, 60)) },
        { "dragged up and left", 1.0, {}, { 50, 60 }, { 10, 20 }, QRect(QPoint(10, 20), QPoint(50, 60)) },
        { "scrolled", 1.0, { 10, 10 }, { 7, 9 }, { 30, 30 }, QRect(QPoint(17, 19), QPoint(40, 40)) },
        { "zoomed out", 0.5, {}, { 7, 9 }, { 100, 50 }, QRect(QPoint(14, 18), QPoint(200, 100)) },
        { "zoom 10.5 scrolled", 10.5, { 100, 100 }, { 25, 22 }, { 60, 60 },
            QRect(QPoint(11, 11), QPoint(15, 15)) },
        { "past the far edges", 1.0, {}, { 300, 200 }, { 400, 300 },
            QRect(QPoint(300, 200), QPoint(319, 239)) },
        { "out of the viewport", 2.0, {}, { 40, 40 }, { -20, -5 }, QRect(QPoint(0, 0), QPoint(20, 20)) },
        { "a click", 1.0, {}, { 10, 10 }, { 12, 11 }, QRect() },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RegionFromDrag::View view { c.zoom, c.scroll, image };
        EXPECT_EQ(RegionFromDrag::of(c.press, c.release, view, 10), c.region);
    }
    EXPECT_TRUE(RegionFromDrag::of({ 0, 0 }, { 50, 50 }, { 1.0, {}, QSize() }, 10).isEmpty());
    // One pixel, reached by a drag at a high zoom.
    EXPECT_EQ(RegionFromDrag::of({ 0, 0 }, { 9, 9 }, { 10.0, {}, QSize(1, 1) }, 4), QRect(0, 0, 1, 1));
}

ImageFrame greyFrame(int width, int height, std::vector<uint8_t> levels)
{
    ImageFrame frame;
    frame.width = width;
    frame.height = height;
    frame.grey.assign(levels.begin(), levels.end());
    return frame;
}

// Catches a figure of no pixels shown as 0 rather than "-", shares taken of the wrong whole, the
// white share of a 1-bit frame recomputed at the level, and a level difference without its sign.
TEST(InspectorTexts, Figures)
{
    const LevelStatistics s = FrameStatistics::of(greyFrame(2, 2, { 0, 0, 128, 255 }));
    EXPECT_EQ(InspectorTexts::minimum(s), QStringLiteral("0"));
    EXPECT_EQ(InspectorTexts::maximum(s), QStringLiteral("255"));
    EXPECT_EQ(InspectorTexts::mean(s), QStringLiteral("95.75"));
    EXPECT_EQ(InspectorTexts::deviation(s), QStringLiteral("105.76"));
    EXPECT_EQ(InspectorTexts::atZero(s), QStringLiteral("2 (50.00%)"));
    EXPECT_EQ(InspectorTexts::atFull(s), QStringLiteral("1 (25.00%)"));
    EXPECT_EQ(InspectorTexts::white(s, 127, false), QStringLiteral("50.00% (2)"));
    EXPECT_EQ(InspectorTexts::white(s, 128, false), QStringLiteral("25.00% (1)"));
    EXPECT_EQ(InspectorTexts::white(s, 255, false), QStringLiteral("0.00% (0)"));
    EXPECT_EQ(InspectorTexts::whiteLabel(128, false), QStringLiteral("白 (レベル 128 より上)"));

    const LevelStatistics none;
    for (const QString& text : { InspectorTexts::minimum(none), InspectorTexts::maximum(none),
             InspectorTexts::mean(none), InspectorTexts::deviation(none), InspectorTexts::atZero(none),
             InspectorTexts::atFull(none), InspectorTexts::white(none, 128, false) })
        EXPECT_EQ(text, QStringLiteral("-"));

    ImageFrame bits;
    bits.width = 8;
    bits.height = 1;
    bits.content = ImageContent::Binary;
    bits.binary = { 0xc0 };
    const LevelStatistics b = FrameStatistics::of(bits);
    EXPECT_EQ(InspectorTexts::white(b, 255, true), QStringLiteral("25.00% (2)"));
    EXPECT_EQ(InspectorTexts::whiteLabel(255, true), QStringLiteral("白 (2値画像)"));
    EXPECT_EQ(InspectorTexts::frameLine(&bits), QStringLiteral("8 x 1 2値"));
    EXPECT_EQ(InspectorTexts::frameLine(nullptr), QStringLiteral("画像がありません"));

    EXPECT_EQ(InspectorTexts::title(2), QStringLiteral("ヒストグラム CH2"));
    EXPECT_EQ(InspectorTexts::region(QRect(QPoint(10, 20), QPoint(49, 39))),
        QStringLiteral("範囲: x 10..49, y 20..39 (40 x 20)"));
    EXPECT_EQ(InspectorTexts::measure(ProfileMarkers::Measure { 100, 130 }),
        QStringLiteral("距離 100 px, レベル差 +130"));
    EXPECT_EQ(InspectorTexts::measure(ProfileMarkers::Measure { 3, -20 }),
        QStringLiteral("距離 3 px, レベル差 -20"));
    EXPECT_EQ(
        InspectorTexts::measure(ProfileMarkers::Measure { 0, 0 }), QStringLiteral("距離 0 px, レベル差 0"));
    EXPECT_EQ(InspectorTexts::measure(std::nullopt), QStringLiteral("距離 -, レベル差 -"));
    EXPECT_EQ(InspectorTexts::marker(ProfileMarkers::Which::B, 7, uint8_t { 200 }),
        QStringLiteral("B: x 7, レベル 200"));
    EXPECT_EQ(InspectorTexts::marker(ProfileMarkers::Which::A, 7, std::nullopt), QStringLiteral("A: -"));
}

} // namespace
