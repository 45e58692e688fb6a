#include "MonoFrameConverter.h"

#include "FaultName.h"

#include <gtest/gtest.h>

namespace {

// A 3 x 2 image with one byte of padding at the end of each row.
const std::vector<uint8_t> kPadded { 10, 100, 200, 0xEE, 50, 150, 250, 0xEE };

MonoFrameConverter::Source padded(size_t size = 8) { return { kPadded.data(), size, 3, 2, 4 }; }

struct LevelCase {
    const char* fault;
    int32_t offset;
    std::vector<uint8_t> grey;
};

class ConvertedLevels : public ::testing::TestWithParam<LevelCase> { };

// Row padding is dropped and the software offset clamps at black and white.
TEST_P(ConvertedLevels, DropPaddingAndApplyTheOffset)
{
    const auto frame = MonoFrameConverter::convert(padded(), ImageContent::Grey, GetParam().offset, 128);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->grey, GetParam().grey) << GetParam().fault;
    EXPECT_TRUE(frame->binary.empty());
}

INSTANTIATE_TEST_SUITE_P(Offsets, ConvertedLevels,
    ::testing::Values(LevelCase { "no offset copies the rows", 0, { 10, 100, 200, 50, 150, 250 } },
        LevelCase { "a positive offset clamps at 255", 60, { 70, 160, 255, 110, 210, 255 } },
        LevelCase { "a negative offset clamps at 0", -100, { 0, 0, 100, 0, 50, 150 } }),
    FaultName());

// The bit plane is cut after the offset, strictly above the level, one padded byte per row.
TEST(MonoFrameConverter, BothPlanesCutAfterTheOffset)
{
    const auto frame = MonoFrameConverter::convert(padded(), ImageContent::Both, -50, 99);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->grey, (std::vector<uint8_t> { 0, 50, 150, 0, 100, 200 }));
    EXPECT_EQ(frame->binary, (std::vector<uint8_t> { 0b00100000, 0b01100000 }));
}

struct ShapeCase {
    const char* fault;
    MonoFrameConverter::Source source;
};

class RefusedShapes : public ::testing::TestWithParam<ShapeCase> { };

// Catches reads past the end of a short or inconsistent camera buffer.
TEST_P(RefusedShapes, GiveNoFrame)
{
    EXPECT_FALSE(MonoFrameConverter::convert(GetParam().source, ImageContent::Both, 0, 0))
        << GetParam().fault;
}

INSTANTIATE_TEST_SUITE_P(Buffers, RefusedShapes,
    ::testing::Values(ShapeCase { "one byte short", { kPadded.data(), 6, 3, 2, 4 } },
        ShapeCase { "stride below the width", { kPadded.data(), 8, 3, 2, 2 } },
        ShapeCase { "no data", { nullptr, 8, 3, 2, 4 } },
        ShapeCase { "no rows", { kPadded.data(), 8, 3, 0, 4 } }),
    FaultName());

TEST(MonoFrameConverter, LastRowNeedsNoPadding)
{
    // A buffer that ends right after the last pixel is whole.
    EXPECT_TRUE(MonoFrameConverter::convert(padded(7), ImageContent::Grey, 0, 0));
}

} // namespace
