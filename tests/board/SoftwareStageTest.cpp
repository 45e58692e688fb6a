#include "Binarizer.h"
#include "LevelTable.h"

#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace {

// Catches bits packed in the wrong order, a lost tail byte of an odd width, or writes past a row,
// by each kernel this CPU runs: the vector ones go whole groups of 32 or 64 pixels at a time, with
// a portable tail, and levels on either side of 128 take their two ways of comparing.
TEST(Binarizer, PacksEightPixelsPerByteMostSignificantFirst)
{
    std::mt19937 random(7);
    for (const Binarizer::Kernel kernel :
        { Binarizer::Kernel::Portable, Binarizer::Kernel::Sse2, Binarizer::Kernel::Avx2 }) {
        if (!Binarizer::runs(kernel))
            continue;
        for (int32_t width : { 1, 7, 8, 9, 15, 16, 17, 31, 32, 33, 63, 64, 65, 96, 127, 128, 200 }) {
            const int32_t height = 3;
            const int32_t stride = (width + 7) / 8;
            std::vector<uint8_t> grey(size_t(width * height));
            for (auto& g : grey)
                g = static_cast<uint8_t>(random());
            for (int32_t level : { 0, 100, 127, 128, 254, 255 }) {
                std::vector<uint8_t> binary(size_t(stride * height + 1), 0xAB);
                Binarizer::binarize(grey.data(), width, height, level, binary.data(), kernel);
                for (int32_t y = 0; y < height; ++y)
                    for (int32_t x = 0; x < stride * 8; ++x) {
                        const bool bit = (binary[size_t(y * stride + x / 8)] >> (7 - x % 8)) & 1;
                        const bool expected = x < width && grey[size_t(y * width + x)] > level;
                        ASSERT_EQ(bit, expected) << "kernel " << static_cast<int>(kernel) << " width "
                                                 << width << " level " << level << " at " << x << "," << y;
                    }
                EXPECT_EQ(binary.back(), 0xAB) << "wrote past the plane";
            }
        }
    }
}

// Catches gain and offset applied in the wrong order, or clamping that wraps around.
TEST(LevelTable, GainThenOffsetClampedToEightBits)
{
    struct Case {
        double gain;
        int32_t offset;
        int raw;
        int level;
    };
    for (const Case c :
        { Case { 1, 0, 77, 77 }, Case { 1, 300, 10, 255 }, Case { 1, -300, 250, 0 }, Case { 2, 0, 100, 200 },
            Case { 2, -10, 200, 255 }, Case { 0.5, 5, 101, 56 }, Case { 0.001, 0, 255, 0 } }) {
        EXPECT_EQ(LevelTable(c.gain, c.offset)[static_cast<uint8_t>(c.raw)], c.level)
            << c.gain << " " << c.offset << " " << c.raw;
    }
    EXPECT_TRUE(LevelTable(1, 0).isIdentity());
    EXPECT_FALSE(LevelTable(1, 1).isIdentity());
}

} // namespace
