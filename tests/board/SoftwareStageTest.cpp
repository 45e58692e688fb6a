#include "SoftwareStage.h"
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
                        const bool bit
                            = (binary[size_t(y) * size_t(stride) + size_t(x / 8)] >> (7 - x % 8)) & 1;
                        const bool expected
                            = x < width && grey[size_t(y) * size_t(width) + size_t(x)] > level;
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

// A 3 x 2 grey frame as a source gives it, stamped with its capture time.
std::shared_ptr<const ImageFrame> greyFrame()
{
    auto frame = std::make_shared<ImageFrame>();
    frame->width = 3;
    frame->height = 2;
    frame->captureTimeUs = 4242;
    frame->grey = { 10, 100, 200, 50, 150, 250 };
    return frame;
}

struct StageCase {
    const char* name;
    CapturedFrame::Levels levels;
    int32_t imageType;
    int32_t offset;
    int32_t binLevel;
    PlaneBytes grey; // empty: no grey plane
    PlaneBytes binary; // empty: no 1-bit plane
};

// Catches an offset applied twice (by the camera's black level and again here) or not at all,
// clamping that wraps around, the 1-bit plane cut before the offset or at the wrong side of the
// level, and planes the image type does not ask for.
const StageCase kStageCases[] = {
    { "RawGreyGetsThePositiveOffsetClamped", CapturedFrame::Levels::Raw, 0, 60, 128,
        { 70, 160, 255, 110, 210, 255 }, {} },
    { "RawGreyGetsTheNegativeOffsetClamped", CapturedFrame::Levels::Raw, 0, -100, 128,
        { 0, 0, 100, 0, 50, 150 }, {} },
    { "BothPlanesCutAfterTheOffset", CapturedFrame::Levels::Raw, 2, -50, 99, { 0, 50, 150, 0, 100, 200 },
        { 0b00100000, 0b01100000 } },
    { "BinaryOnlyKeepsNoGreyPlane", CapturedFrame::Levels::Raw, 1, 0, 100, {}, { 0b00100000, 0b01100000 } },
    { "SourceOffsetIsNotAppliedAgain", CapturedFrame::Levels::OffsetApplied, 2, 60, 150,
        { 10, 100, 200, 50, 150, 250 }, { 0b00100000, 0b00100000 } },
};

class Stage : public ::testing::TestWithParam<StageCase> { };

TEST_P(Stage, FinishesTheGreyLevelsOfASource)
{
    const StageCase& c = GetParam();
    BoardSettings settings;
    settings.imageType = c.imageType;
    settings.offset = c.offset;
    settings.binLevel = c.binLevel;
    SoftwareStage stage;
    const auto finished = stage.finish(1, { greyFrame(), c.levels }, settings);
    ASSERT_TRUE(finished);
    EXPECT_EQ(finished->content, static_cast<ImageContent>(c.imageType));
    EXPECT_EQ(finished->grey, c.grey);
    EXPECT_EQ(finished->binary, c.binary);
    EXPECT_EQ(finished->captureTimeUs, 4242);
}

INSTANTIATE_TEST_SUITE_P(Frames, Stage, ::testing::ValuesIn(kStageCases),
    [](const auto& row) { return std::string(row.param.name); });

// Catches a copy where none is needed: a final frame, and a grey frame without offset for a grey
// image, are published as the backend made them.
TEST(Stage, PassesOnWhatNeedsNothing)
{
    SoftwareStage stage;
    BoardSettings settings;
    settings.offset = 30;
    const auto grey = greyFrame();
    EXPECT_EQ(stage.finish(0, { grey, CapturedFrame::Levels::Final }, settings), grey);
    EXPECT_EQ(stage.finish(0, { grey, CapturedFrame::Levels::OffsetApplied }, settings), grey);
    settings.offset = 0;
    EXPECT_EQ(stage.finish(0, { grey, CapturedFrame::Levels::Raw }, settings), grey);
    EXPECT_EQ(stage.finish(0, { nullptr, CapturedFrame::Levels::Raw }, settings), nullptr);
}

} // namespace
