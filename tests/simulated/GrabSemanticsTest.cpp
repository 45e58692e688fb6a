#include "BoardError.h"
#include "BoardTestSupport.h"
#include "FrameImages.h"
#include "SimulatedError.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

const QByteArray kFourChannels = "[board]\ntype=6\nwidth=24\nheight=10\n[timing]\nframe_period_us=0\n";

// Catches a refused setter value overwriting the one in force.
TEST(BoardSettings, RefusedValuesKeepThePreviousSetting)
{
    BoardRig rig;
    ASSERT_EQ(rig.open(kFourChannels + "[power_on]\nbin_level=90\nexposure_us=2500\noffset=-12\n"), 0);
    int32_t level = 0, exposure = 0, offset = 0;
    rig.board.GetBinLevel(level);
    rig.board.GetExposure(exposure);
    rig.board.GetOffset(offset);
    EXPECT_EQ(std::make_tuple(level, exposure, offset), std::make_tuple(90, 2500, -12));

    for (int32_t bad : { -1, 256, INT32_MIN })
        rig.board.SetBinLevel(bad);
    for (int32_t bad : { 0, -1000, 1000001 })
        rig.board.SetExposure(bad);
    for (int32_t bad : { -513, 512, INT32_MAX })
        rig.board.SetOffset(bad);
    rig.board.GetBinLevel(level);
    rig.board.GetExposure(exposure);
    rig.board.GetOffset(offset);
    EXPECT_EQ(std::make_tuple(level, exposure, offset), std::make_tuple(90, 2500, -12));
    EXPECT_FALSE(rig.reasons.isEmpty());

    // The edges of the application's ranges are taken.
    rig.board.SetBinLevel(255);
    rig.board.SetExposure(250000);
    rig.board.SetOffset(-512);
    rig.board.GetBinLevel(level);
    rig.board.GetExposure(exposure);
    rig.board.GetOffset(offset);
    EXPECT_EQ(std::make_tuple(level, exposure, offset), std::make_tuple(255, 250000, -512));

    // A refused channel mode keeps the pair mode: the grab still captures the pair 2-3.
    rig.bindAll();
    rig.board.SetChannelMode(2);
    rig.board.SelectChannel(2);
    rig.board.SetChannelMode(0);
    rig.board.SetTriggerMode(3);
    rig.board.SetImageType(-1);
    const auto before = rig.frames();
    EXPECT_EQ(rig.grab(), 0);
    EXPECT_EQ(rig.frames()[1], before[1]);
    EXPECT_NE(rig.frames()[2], before[2]);
    EXPECT_EQ(rig.images[2].frame()->content, ImageContent::Grey);
}

// Catches planes of the wrong size or a missing plane for each image type.
TEST(BoardImageTypes, EachTypeFillsItsPlanes)
{
    BoardRig rig;
    ASSERT_EQ(rig.open("[board]\nwidth=13\nheight=5\n[timing]\nframe_period_us=0\n"), 0);
    rig.bindAll();
    for (int32_t type : { 0, 1, 2 }) {
        rig.board.SetImageType(type);
        ASSERT_EQ(rig.grab(), 0);
        const ImageFrame& frame = *rig.images[0].frame();
        EXPECT_TRUE(isConsistent(frame)) << type;
        EXPECT_EQ(frame.content, static_cast<ImageContent>(type));
        EXPECT_EQ(frame.grey.size(), type == 1 ? 0u : 13u * 5u);
        EXPECT_EQ(frame.binary.size(), type == 0 ? 0u : 2u * 5u);
        if (type != 2)
            continue;
        for (int32_t y = 0; y < 5; ++y)
            for (int32_t x = 0; x < 13; ++x) {
                EXPECT_EQ(frame.bit(x, y), frame.grey[size_t(y * 13 + x)] > 128);
            }
    }
}

// SetupImage sizes the image black at the board's size; a grab replaces the black frame.
TEST(BoardImages, SetupSizesBlackAndAttachBindsForGrabbing)
{
    BoardRig rig;
    ASSERT_EQ(rig.open(kFourChannels), 0);
    int32_t channel = 1;
    rig.board.SetupImage(channel, rig.images[1]);
    EXPECT_EQ(channel, 1);
    EXPECT_EQ(rig.images[1].ImageWidth(), 24);
    EXPECT_EQ(rig.images[1].ImageHeight(), 10);
    EXPECT_EQ(rig.images[1].frame()->level(5, 5), 0);
    rig.board.SelectChannel(1);
    EXPECT_EQ(rig.grab(), BoardError::NoBoundImage); // set up, not attached
    rig.board.AttachImage(channel, rig.images[1]);
    EXPECT_EQ(rig.board.state(), SimulatedBoard::State::ImagesBound);
    EXPECT_EQ(rig.grab(), 0);
    EXPECT_EQ(rig.images[0].ImageWidth(), ImageBuffer::kDesignWidth); // never touched
    // Binding beyond the four slots is refused, and the index is left as it was.
    int32_t wild = 4;
    rig.board.AttachImage(wild, rig.images[3]);
    EXPECT_EQ(wild, 4);
}

// A frame nobody holds any more is written again in place: steady grabbing allocates nothing.
TEST(BoardImages, GrabReusesFramesNoLongerHeld)
{
    BoardRig rig;
    ASSERT_EQ(rig.open(kFourChannels), 0);
    rig.bindAll();
    ASSERT_EQ(rig.grab(), 0);
    const ImageFrame* first = rig.frames()[0];
    const uint8_t* firstPlane = first->grey.data();
    ASSERT_EQ(rig.grab(), 0);
    EXPECT_NE(rig.frames()[0], first); // the image still held the first frame
    ASSERT_EQ(rig.grab(), 0);
    EXPECT_EQ(rig.frames()[0], first);
    EXPECT_EQ(rig.frames()[0]->grey.data(), firstPlane);
    // A frame someone keeps (a display showing it) is never written over.
    const auto kept = rig.images[0].frame();
    const std::vector<uint8_t> copy = kept->grey;
    for (int i = 0; i < 4; ++i)
        ASSERT_EQ(rig.grab(), 0);
    EXPECT_EQ(kept->grey, copy);
}

// The test pattern moves from grab to grab, and each channel looks different.
TEST(BoardImages, PatternsMoveAndDifferPerChannel)
{
    BoardRig rig;
    ASSERT_EQ(rig.open("[board]\nwidth=64\nheight=48\n[timing]\nframe_period_us=0\n"), 0);
    rig.bindAll();
    std::array<std::vector<uint8_t>, 4> first;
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
    BoardRig rig;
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
    BoardRig rig;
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
    BoardRig rig;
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
}

// Catches replay files that are refused late (decoded in full first) or not at all.
TEST(ReplayRefusal, BadReplayFilesGiveTheirCodes)
{
    BoardRig rig;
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
    EXPECT_EQ(rig.board.state(), SimulatedBoard::State::Closed);
}

} // namespace
