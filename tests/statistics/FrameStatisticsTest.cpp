#include "FrameStatistics.h"
#include "ImageFrame.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

ImageFrame greyFrame(int width, int height, std::vector<uint8_t> levels)
{
    ImageFrame frame;
    frame.width = width;
    frame.height = height;
    frame.grey.assign(levels.begin(), levels.end());
    return frame;
}

struct Case {
    const char* name = "";
    ImageFrame frame;
    uint64_t count = 0;
    int minimum = 0, maximum = 0;
    double mean = 0.0, deviation = 0.0;
    uint64_t atZero = 0, atFull = 0;
    // The white pixels at the levels 0, 128 and 255.
    uint64_t white0 = 0, white128 = 0, white255 = 0;
};

// Catches extremes, mean and spread taken wrongly at the edges of the range, a spread divided by
// n - 1, clipping counted off by one level, and white counted at the level instead of above it.
TEST(FrameStatistics, FiguresOfSmallFrames)
{
    const Case cases[] = {
        { "all black", greyFrame(3, 2, std::vector<uint8_t>(6, 0)), 6, 0, 0, 0.0, 0.0, 6, 0, 0, 0, 0 },
        { "all white", greyFrame(3, 2, std::vector<uint8_t>(6, 255)), 6, 255, 255, 255.0, 0.0, 0, 6, 6, 6,
            0 },
        { "one pixel", greyFrame(1, 1, { 128 }), 1, 128, 128, 128.0, 0.0, 0, 0, 1, 0, 0 },
        { "two levels", greyFrame(2, 2, { 0, 255, 0, 255 }), 4, 0, 255, 127.5, 127.5, 2, 2, 2, 2, 0 },
        { "a ramp", greyFrame(4, 1, { 1, 2, 3, 4 }), 4, 1, 4, 2.5, std::sqrt(1.25), 0, 0, 4, 0, 0 },
        { "around the level", greyFrame(3, 1, { 127, 128, 129 }), 3, 127, 129, 128.0, std::sqrt(2.0 / 3.0), 0,
            0, 3, 1, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LevelStatistics s = FrameStatistics::of(c.frame);
        EXPECT_EQ(s.count, c.count);
        EXPECT_EQ(s.minimum, c.minimum);
        EXPECT_EQ(s.maximum, c.maximum);
        EXPECT_DOUBLE_EQ(s.mean, c.mean);
        EXPECT_DOUBLE_EQ(s.standardDeviation, c.deviation);
        EXPECT_EQ(s.atZero(), c.atZero);
        EXPECT_EQ(s.atFull(), c.atFull);
        EXPECT_EQ(s.whiteAt(0), c.white0);
        EXPECT_EQ(s.whiteAt(128), c.white128);
        EXPECT_EQ(s.whiteAt(255), c.white255);
        EXPECT_DOUBLE_EQ(s.whiteShareAt(0), static_cast<double>(c.white0) / static_cast<double>(c.count));
    }
}

// Catches a region that is not cut to the frame, reads the wrong rows (the stride), or counts a
// region outside the frame; and a 1-bit frame not read as 0 and 255.
TEST(FrameStatistics, RegionsAndOneBitFrames)
{
    // 4 x 3: row y holds 10 * y + x.
    std::vector<uint8_t> levels;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            levels.push_back(static_cast<uint8_t>(10 * y + x));
    const ImageFrame frame = greyFrame(4, 3, levels);

    const LevelStatistics inner = FrameStatistics::of(frame, QRect(1, 1, 2, 2));
    EXPECT_EQ(inner.count, 4u);
    EXPECT_EQ(inner.minimum, 11);
    EXPECT_EQ(inner.maximum, 22);
    EXPECT_DOUBLE_EQ(inner.mean, 16.5);

    const LevelStatistics cut = FrameStatistics::of(frame, QRect(2, -5, 10, 7));
    EXPECT_EQ(cut.count, 4u); // (2,0) (3,0) (2,1) (3,1)
    EXPECT_EQ(cut.minimum, 2);
    EXPECT_EQ(cut.maximum, 13);

    const LevelStatistics outside = FrameStatistics::of(frame, QRect(5, 0, 3, 3));
    EXPECT_EQ(outside.count, 0u);
    EXPECT_EQ(outside.minimum, 0);
    EXPECT_DOUBLE_EQ(outside.mean, 0.0);
    EXPECT_DOUBLE_EQ(outside.whiteShareAt(0), 0.0);

    ImageFrame bits;
    bits.width = 10;
    bits.height = 2;
    bits.content = ImageContent::Binary;
    // Row 0: the first three white; row 1: the last one white (bit 9 sits in the second byte).
    bits.binary = { 0xe0, 0x00, 0x00, 0x40 };
    const LevelStatistics b = FrameStatistics::of(bits);
    EXPECT_EQ(b.count, 20u);
    EXPECT_EQ(b.atFull(), 4u);
    EXPECT_EQ(b.atZero(), 16u);
    EXPECT_EQ(b.whiteAt(128), 4u);
    EXPECT_DOUBLE_EQ(b.whiteShareAt(254), 0.2);
}

// The grey levels are counted several pixels at a time: catches a pixel counted twice or left out
// at a region's either end, whatever its width and where it starts, against a plain count.
TEST(FrameStatistics, EveryRegionWidthAndStart)
{
    std::vector<uint8_t> levels(size_t { 13 } * 3);
    for (size_t i = 0; i < levels.size(); ++i)
        levels[i] = static_cast<uint8_t>(i * 37 % 256);
    const ImageFrame frame = greyFrame(13, 3, levels);
    for (int left = 0; left < 4; ++left)
        for (int width = 1; width <= 13 - left; ++width) {
            const QRect region(left, 1, width, 2);
            std::array<uint64_t, 256> expected {};
            for (int y = 1; y < 3; ++y)
                for (int x = left; x < left + width; ++x)
                    ++expected[frame.level(x, y)];
            EXPECT_EQ(FrameStatistics::of(frame, region).histogram, expected) << left << " + " << width;
        }
}

} // namespace
