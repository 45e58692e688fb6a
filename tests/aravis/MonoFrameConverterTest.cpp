#include "MonoFrameConverter.h"

#include "FaultName.h"

#include <gtest/gtest.h>

namespace {

// A 3 x 2 image with one byte of padding at the end of each row.
const std::vector<uint8_t> kPadded { 10, 100, 200, 0xEE, 50, 150, 250, 0xEE };

MonoFrameConverter::Source padded(size_t size = 8) { return { kPadded.data(), size, 3, 2, 4 }; }

// Catches row padding carried into the frame, or rows read at the width instead of the stride;
// the levels are left to the software stage, so the frame is grey alone.
TEST(MonoFrameConverter, CopiesTheRowsWithoutTheirPadding)
{
    const auto frame = MonoFrameConverter::convert(padded());
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->width, 3);
    EXPECT_EQ(frame->height, 2);
    EXPECT_EQ(frame->grey, (PlaneBytes { 10, 100, 200, 50, 150, 250 }));
    EXPECT_EQ(frame->content, ImageContent::Grey);
    EXPECT_TRUE(frame->binary.empty());
}

struct ShapeCase {
    const char* fault;
    MonoFrameConverter::Source source;
};

class RefusedShapes : public ::testing::TestWithParam<ShapeCase> { };

// Catches reads past the end of a short or inconsistent camera buffer.
TEST_P(RefusedShapes, GiveNoFrame)
{
    EXPECT_FALSE(MonoFrameConverter::convert(GetParam().source)) << GetParam().fault;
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
    const auto frame = MonoFrameConverter::convert(padded(7));
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->grey, (PlaneBytes { 10, 100, 200, 50, 150, 250 }));
}

} // namespace
