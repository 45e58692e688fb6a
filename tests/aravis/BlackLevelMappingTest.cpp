// The board's offset laid over a camera's BlackLevel range, and sent there.
#include "BlackLevelMapping.h"
#include "BoardRig.h"
#include "CameraBoard.h"
#include "CameraTestSupport.h"
#include "ConfigFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <memory>

namespace {

struct MappingCase {
    const char* fault;
    int32_t offset;
    BlackLevelMapping::Range range;
    double level;
};

class Mapping : public ::testing::TestWithParam<MappingCase> { };

// Catches the offset sent as a raw value whatever the camera's range, a value off the camera's
// grid, and a value past a bound.
TEST_P(Mapping, LaysTheOffsetOverTheCamerasRange)
{
    const MappingCase& c = GetParam();
    EXPECT_DOUBLE_EQ(BlackLevelMapping::value(c.offset, c.range), c.level) << c.fault;
}

INSTANTIATE_TEST_SUITE_P(Offsets, Mapping,
    ::testing::Values(MappingCase { "the lowest offset is the minimum", -512, { 0, 255, 1 }, 0 },
        MappingCase { "the highest offset is the maximum", 511, { 0, 255, 1 }, 255 },
        MappingCase { "0 lies just above the middle", 0, { 0, 1023, 1 }, 512 },
        MappingCase { "a step of 4 rounds to the nearest step", 1, { 0, 255, 4 }, 128 },
        MappingCase { "a maximum off the grid gives the last step below it", 511, { 0, 10, 3 }, 9 },
        MappingCase { "a negative range", -512, { -64, 64, 0.5 }, -64 },
        MappingCase { "a fractional increment", 0, { -1, 1, 0.25 }, 0 },
        MappingCase { "no increment: any value", 0, { 0, 1023, 0 }, 512 },
        MappingCase { "an offset past the end counts as the end", 9000, { 0, 255, 1 }, 255 },
        MappingCase { "the grid counts from the minimum", -512, { 3, 100, 10 }, 3 }),
    FaultName());

// Bounds a camera cannot mean leave the offset to the pixels.
TEST(MappingRanges, WithoutUsableBoundsAreRefused)
{
    EXPECT_TRUE(BlackLevelMapping::usable({ 0, 255, 1 }));
    EXPECT_FALSE(BlackLevelMapping::usable({ 5, 5, 1 }));
    EXPECT_FALSE(BlackLevelMapping::usable({ -DBL_MAX, DBL_MAX, 0 }));
}

// Catches the camera board sending the offset as it stands: the loopback camera with a BlackLevel
// of -10..10 in steps of 0.5 receives the mapped value at Open and at every SetOffset, and its
// pixels are not shifted in software.
TEST(BlackLevelOnACamera, ReceivesTheOffsetMappedOntoItsRange)
{
    ConfigFolder files;
    LoopbackCamera camera(
        files.write(QStringLiteral("camera.xml"), genicamWithBlackLevel("-10", "10", "0.5")));
    ASSERT_TRUE(camera.running());
    BoardRig rig(std::make_unique<CameraBoard>());
    ASSERT_EQ(rig.open(cameraIni({ LoopbackCamera::kAddress }, "[power_on]\noffset=-512\n")), 0)
        << rig.said();
    const auto hundredths = [&] { return int32_t(camera.registerValue(kBlackLevelRegister)); };
    EXPECT_EQ(hundredths(), -1000);
    for (const auto& [offset, expected] :
        { std::pair { 511, 1000 }, { 0, 0 }, { 100, 200 }, { -100, -200 } }) {
        rig.board.SetOffset(offset);
        EXPECT_EQ(hundredths(), expected) << "offset " << offset << ": " << rig.said();
    }
    rig.bindAll();
    rig.board.SetOffset(511);
    ASSERT_EQ(rig.grab(), 0) << rig.said();
    const auto frame = rig.frame(0);
    EXPECT_FALSE(std::all_of(frame->grey.begin(), frame->grey.end(), [](uint8_t v) { return v == 255; }))
        << "the offset went to the pixels as well";
}

} // namespace
