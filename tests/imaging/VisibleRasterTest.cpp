#include "VisibleRaster.h"
#include "TestFrames.h"

#include <gtest/gtest.h>

#include <tuple>

namespace {

struct RasterCase {
    ImageContent content;
    double zoom;
    QRect visible;
};

using RasterParam = std::tuple<VisibleRaster::RowKernel, RasterCase>;

class VisibleRasterBuild : public ::testing::TestWithParam<RasterParam> { };

// Catches a raster the size of the whole zoomed image (cost growing with the zoom), scroll offsets
// ignored or applied twice, binary columns taken from the wrong byte or bit, and shuffled blocks
// with a wrong column, reading past the row's end or leaving the rest of the row unmade.
TEST_P(VisibleRasterBuild, HoldsOnlyTheVisiblePixels)
{
    const auto [kernel, rasterCase] = GetParam();
    const auto [content, zoom, visible] = rasterCase;
    if (kernel != VisibleRaster::fastestKernel() && kernel == VisibleRaster::RowKernel::Shuffle)
        GTEST_SKIP() << "this CPU has no byte shuffles";
    const std::shared_ptr<const ImageFrame> frame = patternFrame(2048, 2048, content);
    VisibleRaster raster(kernel);
    const QImage& built = raster.build(frame, zoom, visible);
    ASSERT_EQ(built.size(), visible.size());
    for (int y = 0; y < visible.height(); ++y)
        for (int x = 0; x < visible.width(); ++x) {
            const int sx = static_cast<int>((visible.left() + x) / zoom);
            const int sy = static_cast<int>((visible.top() + y) / zoom);
            const uint8_t level
                = content == ImageContent::Binary ? (patternBit(sx, sy) ? 255 : 0) : patternLevel(sx, sy);
            ASSERT_EQ(built.pixel(x, y), qRgb(level, level, level)) << x << "," << y;
        }
}

INSTANTIATE_TEST_SUITE_P(Table, VisibleRasterBuild,
    ::testing::Combine(::testing::Values(VisibleRaster::RowKernel::Gather, VisibleRaster::RowKernel::Shuffle),
        ::testing::Values(RasterCase { ImageContent::Grey, 10.5, QRect(10000, 20000, 273, 257) },
            RasterCase { ImageContent::Binary, 10.5, QRect(9999, 3, 273, 257) },
            RasterCase { ImageContent::Both, 0.25, QRect(100, 7, 273, 257) },
            RasterCase { ImageContent::Grey, 1.0, QRect(1775, 1791, 273, 257) },
            // To the image's right edge, where a block's 16 bytes would pass the row's end.
            RasterCase { ImageContent::Grey, 0.5, QRect(751, 1, 273, 257) },
            RasterCase { ImageContent::Grey, 10.5, QRect(21504 - 273, 21504 - 257, 273, 257) },
            // A width that is no multiple of four, and a zoom whose blocks span more than 16 bytes.
            RasterCase { ImageContent::Grey, 0.375, QRect(3, 5, 271, 257) },
            RasterCase { ImageContent::Grey, 0.1875, QRect(0, 0, 273, 257) })));

// Catches a reused picture after the frame changed: only the very same frame may skip the build.
TEST(VisibleRasterReuse, RebuildsForAnotherFrame)
{
    VisibleRaster raster;
    const std::shared_ptr<const ImageFrame> dark = flatFrame(4, 4, 10);
    EXPECT_EQ(raster.build(dark, 1.0, QRect(0, 0, 4, 4)).pixel(3, 3), qRgb(10, 10, 10));
    const std::shared_ptr<const ImageFrame> bright = flatFrame(4, 4, 200);
    EXPECT_EQ(raster.build(bright, 1.0, QRect(0, 0, 4, 4)).pixel(3, 3), qRgb(200, 200, 200));
    EXPECT_EQ(raster.build(dark, 1.0, QRect(0, 0, 4, 4)).pixel(3, 3), qRgb(10, 10, 10));
}

} // namespace
