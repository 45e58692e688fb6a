#include "BoardError.h"
#include "FrameImages.h"
#include "SimulatedError.h"
#include "SimulatedRig.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

const QByteArray kFourChannels = "[board]\ntype=6\nwidth=24\nheight=10\n[timing]\nframe_period_us=0\n";

// A frame nobody holds any more is written again in place: steady grabbing allocates nothing.
TEST(BoardImages, GrabReusesFramesNoLongerHeld)
{
    SimulatedRig rig;
    ASSERT_EQ(rig.open(kFourChannels), 0);
    rig.bindAll();
    ASSERT_EQ(rig.grab(), 0);
    const ImageFrame* first = rig.frames()[0].get();
    const uint8_t* firstPlane = first->grey.data();
    ASSERT_EQ(rig.grab(), 0);
    EXPECT_NE(rig.frames()[0].get(), first); // the image still held the first frame
    ASSERT_EQ(rig.grab(), 0);
    EXPECT_EQ(rig.frames()[0].get(), first);
    EXPECT_EQ(rig.frames()[0]->grey.data(), firstPlane);
    // A frame someone keeps (a display showing it) is never written over.
    const auto kept = rig.images[0].frame();
    const PlaneBytes copy = kept->grey;
    for (int i = 0; i < 4; ++i)
        ASSERT_EQ(rig.grab(), 0);
    EXPECT_EQ(kept->grey, copy);
}

// The test pattern moves from grab to grab, and each channel looks different.
TEST(BoardImages, PatternsMoveAndDifferPerChannel)
{
    SimulatedRig rig;
    ASSERT_EQ(rig.open("[board]\nwidth=64\nheight=48\n[timing]\nframe_period_us=0\n"), 0);
    rig.bindAll();
    std::array<PlaneBytes, 4> first;
    for (int32_t c = 0; c < 4; ++c) {
        rig.board.SelectChannel(c);
        ASSERT_EQ(rig.grab(), 0);
        first[size_t(c)] = rig.images[size_t(c)].frame()->grey;
    }
    for (size_t a = 0; a < 4; ++a)
        for (size_t b = a + 1; b < 4; ++b)
            EXPECT_NE(first[a], first[b]) << a << " and " << b;
    rig.board.SelectChannel(0);
    ASSERT_EQ(rig.grab(), 0);
    EXPECT_NE(rig.images[0].frame()->grey, first[0]);
}

struct WedgeCase {
    const char* name;
    int32_t trigger;
    int32_t exposureUs;
    int32_t offset;
    std::array<int, 8> bands;
};

// The step wedge of samples/ has eight bands 40 pixels wide at these levels.
constexpr std::array<int, 8> kWedge { 0, 36, 73, 109, 146, 182, 219, 255 };

// Catches offset or exposure applied with the wrong sign, scale or clamping, and exposure
// scaling in normal mode where the camera ignores it.
const WedgeCase kWedgeCases[] = {
    { "Plain", 0, 10000, 0, kWedge },
    { "OffsetUp", 0, 10000, 100, { 100, 136, 173, 209, 246, 255, 255, 255 } },
    { "OffsetDown", 0, 10000, -100, { 0, 0, 0, 9, 46, 82, 119, 155 } },
    { "OffsetTop", 0, 10000, 511, { 255, 255, 255, 255, 255, 255, 255, 255 } },
    { "OffsetBottom", 0, 10000, -512, { 0, 0, 0, 0, 0, 0, 0, 0 } },
    { "NormalIgnoresExposure", 0, 20000, 0, kWedge },
    { "InternalDoubleExposure", 1, 20000, 0, { 0, 72, 146, 218, 255, 255, 255, 255 } },
    { "ExternalHalfExposureAndOffset", 2, 5000, 10, { 10, 28, 47, 65, 83, 101, 120, 138 } },
};

class ReplayLevels : public ::testing::TestWithParam<WedgeCase> { };

TEST_P(ReplayLevels, OffsetAndExposureShiftTheGreyLevels)
{
    const WedgeCase& c = GetParam();
    SimulatedRig rig;
    const QString wedge
        = QDir(qEnvironmentVariable("LUMO_SOURCE_DIR")).filePath("samples/images/step-wedge.pgm");
    ASSERT_EQ(rig.open("[board]\nwidth=320\nheight=240\n[timing]\nframe_period_us=0\ntrigger_period_us=1\n"
                       "[channel0]\nsource=replay\nimages="
                  + wedge.toUtf8() + "\n"),
        0);
    rig.bindAll();
    rig.board.SetTriggerMode(c.trigger);
    rig.board.SetExposure(c.exposureUs);
    rig.board.SetOffset(c.offset);
    ASSERT_EQ(rig.grab(), 0);
    const ImageFrame& frame = *rig.images[0].frame();
    for (int band = 0; band < 8; ++band)
        EXPECT_EQ(frame.level(band * 40 + 20, 120), c.bands[size_t(band)]) << "band " << band;
}

INSTANTIATE_TEST_SUITE_P(Wedge, ReplayLevels, ::testing::ValuesIn(kWedgeCases),
    [](const auto& row) { return std::string(row.param.name); });

// Binarization cuts the wedge at the level (strictly above is white), after the offset; an
// image smaller than the board is drawn from the top left and padded with black.
TEST(ReplayBinarization, WedgeCutAtTheLevelAfterOffset)
{
    SimulatedRig rig;
    const QString wedge
        = QDir(qEnvironmentVariable("LUMO_SOURCE_DIR")).filePath("samples/images/step-wedge.pgm");
    ASSERT_EQ(rig.open("[board]\nwidth=330\nheight=250\n[timing]\nframe_period_us=0\n"
                       "[channel0]\nsource=replay\nimages="
                  + wedge.toUtf8() + "\n"),
        0);
    rig.bindAll();
    rig.board.SetImageType(1);
    struct Cut {
        int32_t level;
        int32_t offset;
        int firstWhiteBand;
    };
    for (const Cut cut :
        { Cut { 109, 0, 4 }, Cut { 108, 0, 3 }, Cut { 0, 0, 1 }, Cut { 255, 0, 8 }, Cut { 109, 1, 3 } }) {
        rig.board.SetBinLevel(cut.level);
        rig.board.SetOffset(cut.offset);
        ASSERT_EQ(rig.grab(), 0);
        const ImageFrame& frame = *rig.images[0].frame();
        ASSERT_TRUE(frame.hasBinary() && !frame.hasGrey());
        for (int band = 0; band < 8; ++band)
            EXPECT_EQ(frame.bit(band * 40 + 39, 0), band >= cut.firstWhiteBand)
                << cut.level << " band " << band;
        EXPECT_EQ(frame.bit(325, 10), cut.offset > cut.level) << "padding right";
        EXPECT_EQ(frame.bit(300, 245), cut.offset > cut.level) << "padding below";
    }
}

// Replay images are shown in turn, one per grab, starting over after the last.
TEST(ReplaySequence, ImagesAlternatePerGrab)
{
    SimulatedRig rig;
    QImage a(8, 4, QImage::Format_Grayscale8), b(8, 4, QImage::Format_Grayscale8);
    a.fill(50);
    b.fill(200);
    ASSERT_TRUE(a.save(rig.folder.path("a.png")) && b.save(rig.folder.path("b.bmp")));
    ASSERT_EQ(rig.open("[board]\nwidth=8\nheight=4\n[timing]\nframe_period_us=0\n"
                       "[channel0]\nsource=replay\nimages=a.png, b.bmp\n[channel1]\nsource=black\n"),
        0);
    rig.bindAll();
    rig.board.SetChannelMode(2);
    std::vector<int> seen;
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(rig.grab(), 0);
        seen.push_back(rig.images[0].frame()->level(3, 2));
        EXPECT_EQ(rig.images[1].frame()->level(3, 2), 0);
    }
    EXPECT_EQ(seen, (std::vector<int> { 50, 200, 50 }));
    // The record of a grab names the images a channel replays, by their file names.
    EXPECT_EQ(rig.board.channelSource(0), QStringLiteral("replay a.png, b.bmp"));
    EXPECT_EQ(rig.board.channelSource(1), QStringLiteral("black"));
    EXPECT_EQ(rig.board.channelSource(2), QStringLiteral("pattern"));
}

// Catches replay files that are refused late (decoded in full first) or not at all.
TEST(ReplayRefusal, BadReplayFilesGiveTheirCodes)
{
    SimulatedRig rig;
    rig.folder.write("junk.png", "not an image at all");
    // A PGM header that claims more than the limit: refused from its header, before any decoding.
    rig.folder.write("huge.pgm", "P5\n9000 10\n255\n");
    QImage wide(8200, 1, QImage::Format_Grayscale8);
    wide.fill(0);
    ASSERT_TRUE(wide.save(rig.folder.path("wide.png")));
    const auto code = [&](const char* image) {
        return rig.open(
            QByteArray("[board]\nwidth=8\nheight=4\n[channel2]\nsource=replay\nimages=") + image + "\n");
    };
    EXPECT_EQ(code("junk.png"), SimulatedError::ReplayUnreadable);
    EXPECT_EQ(code("huge.pgm"), SimulatedError::ReplayTooLarge) << rig.reasons.join("\n").toStdString();
    EXPECT_EQ(code("wide.png"), SimulatedError::ReplayTooLarge);
    EXPECT_EQ(code("."), SimulatedError::ReplayUnreadable);
    EXPECT_EQ(rig.board.state(), BoardFrontEnd::State::Closed);
}

} // namespace
