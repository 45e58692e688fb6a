#include "BoardError.h"
#include "BoardRig.h"
#include "GstError.h"
#include "GstTestSupport.h"
#include "LateSinkBin.h"
#include "SimulatedBoard.h"
#include "StuckSource.h"

#include <QDir>
#include <QFile>
#include <chrono>
#include <glib.h>
#include <gtest/gtest.h>

namespace {

using Clock = std::chrono::steady_clock;

int64_t elapsedMs(Clock::time_point since)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count();
}

bool uniform(const ImageFrame& frame, uint8_t level)
{
    for (uint8_t value : frame.grey)
        if (value != level)
            return false;
    return true;
}

struct LevelCase {
    const char* name;
    const char* source;
    uint8_t level;
};

class SolidSources : public ::testing::TestWithParam<LevelCase> { };

// A white source is 255 and a black one 0, whatever format the source paints in: a plain
// conversion to GRAY8 would give studio range (235 and 16).
TEST_P(SolidSources, GiveFullRangeGrey)
{
    GstRig rig;
    ASSERT_EQ(rig.open(QByteArray("[sources]\nchannel0=") + GetParam().source + "\n"), 0) << rig.said();
    ASSERT_EQ(rig.grab(1, 0), 0) << rig.said();
    const std::shared_ptr<const ImageFrame> frame = rig.frame(0);
    ASSERT_TRUE(frame);
    // A grabbed frame, not the black one SetupImage gave the image.
    EXPECT_GT(frame->captureTimeUs, 0);
    EXPECT_EQ(frame->width, 64);
    EXPECT_EQ(frame->height, 48);
    EXPECT_TRUE(uniform(*frame, GetParam().level)) << int(frame->grey[0]);
}

INSTANTIATE_TEST_SUITE_P(Sources, SolidSources,
    ::testing::Values(LevelCase { "white", "videotestsrc pattern=white", 255 },
        LevelCase { "black", "videotestsrc pattern=black", 0 },
        LevelCase { "white_yuy2", "videotestsrc pattern=white ! video/x-raw,format=YUY2", 255 },
        LevelCase { "white_rgb", "videotestsrc pattern=white ! video/x-raw,format=RGB", 255 },
        LevelCase { "black_rgb", "videotestsrc pattern=black ! video/x-raw,format=BGRx", 0 },
        LevelCase {
            "white_scaled_down", "videotestsrc pattern=white ! video/x-raw,width=320,height=240", 255 }),
    [](const ::testing::TestParamInfo<LevelCase>& row) { return std::string(row.param.name); });

// Checkers of 8 pixels alternate between red and green: their full-range luma (BT.601) is 76
// and 150, square by square.
TEST(GstBoard, CheckersKeepTheirSquares)
{
    GstRig rig;
    ASSERT_EQ(rig.open("[sources]\nchannel0=videotestsrc pattern=checkers-8\n"), 0) << rig.said();
    ASSERT_EQ(rig.grab(1, 0), 0) << rig.said();
    const ImageFrame& frame = *rig.frame(0);
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            const bool light = ((x / 8) + (y / 8)) % 2 == 1;
            ASSERT_EQ(frame.level(x, y), light ? 150 : 76) << x << "," << y;
        }
    }
}

// The same grey picture on the simulated board and here gives the same planes for every image
// type, offset and level: both front ends finish it with the board's level table and binarizer.
TEST(GstBoard, ImageTypesMatchTheSimulatedBoard)
{
    GstRig rig;
    rig.png(QStringLiteral("wedge.png"), 64, 48, [](int x, int y) { return (x * 4 + y) % 256; });
    ASSERT_EQ(rig.open("[sources]\nchannel0=filesrc location=wedge.png ! pngdec ! imagefreeze\n"), 0)
        << rig.said();

    // Its file goes into the same folder, so that it replays the same picture.
    BoardRig simulated(std::make_unique<SimulatedBoard>());
    ASSERT_EQ(simulated.openFile(rig.write("[board]\nwidth=64\nheight=48\n[timing]\nframe_period_us=0\n"
                                           "[channel0]\nsource=replay\nimages=wedge.png\n")),
        0)
        << simulated.said();
    simulated.bindAll();

    struct Setting {
        int32_t imageType;
        int32_t offset;
        int32_t level;
    };
    for (const Setting& s : { Setting { 0, 0, 128 }, Setting { 0, 40, 128 }, Setting { 0, -300, 128 },
             Setting { 1, 0, 100 }, Setting { 1, -20, 0 }, Setting { 2, 17, 200 }, Setting { 2, 0, 255 } }) {
        SCOPED_TRACE(
            testing::Message() << "type " << s.imageType << " offset " << s.offset << " level " << s.level);
        for (BoardRig* each : { static_cast<BoardRig*>(&rig), &simulated }) {
            each->board.SetImageType(s.imageType);
            each->board.SetOffset(s.offset);
            each->board.SetBinLevel(s.level);
        }
        ASSERT_EQ(simulated.grab(1, 0), 0) << simulated.said();
        ASSERT_EQ(rig.grab(1, 0), 0) << rig.said();
        const ImageFrame& ours = *rig.frame(0);
        const ImageFrame& theirs = *simulated.frame(0);
        EXPECT_EQ(int(ours.content), s.imageType);
        EXPECT_EQ(ours.grey, theirs.grey);
        EXPECT_EQ(ours.binary, theirs.binary);
    }
}

// A multifilesrc replay of grey PNG files comes back pixel for pixel, file after file.
TEST(GstBoard, ReplaysPngFilesPixelForPixel)
{
    GstRig rig;
    ASSERT_TRUE(QDir().mkpath(rig.folder.path(QStringLiteral("replay"))));
    const auto first = [](int x, int y) { return (x * 7 + y * 3) % 256; };
    const auto second = [](int x, int y) { return 255 - (x + y * 5) % 256; };
    rig.png(QStringLiteral("replay/frame0.png"), 64, 48, first);
    rig.png(QStringLiteral("replay/frame1.png"), 64, 48, second);
    ASSERT_EQ(rig.open("[sources]\nchannel0=multifilesrc location=replay/frame%d.png loop=true "
                       "caps=image/png,framerate=20/1 ! pngdec\n"),
        0)
        << rig.said();
    PlaneBytes expectedFirst;
    PlaneBytes expectedSecond;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            expectedFirst.push_back(static_cast<uint8_t>(first(x, y)));
            expectedSecond.push_back(static_cast<uint8_t>(second(x, y)));
        }
    bool sawFirst = false;
    bool sawSecond = false;
    for (int grab = 0; grab < 6; ++grab) {
        ASSERT_EQ(rig.grab(1, 0), 0) << rig.said();
        const PlaneBytes& grey = rig.frame(0)->grey;
        ASSERT_TRUE(grey == expectedFirst || grey == expectedSecond) << "grab " << grab;
        sawFirst = sawFirst || grey == expectedFirst;
        sawSecond = sawSecond || grey == expectedSecond;
    }
    EXPECT_TRUE(sawFirst);
    EXPECT_TRUE(sawSecond);
}

// Each captured channel gets its own source's frame, and only the captured channels get one.
TEST(GstBoard, PublishesExactlyTheCapturedChannels)
{
    GstRig rig;
    ASSERT_EQ(rig.open("[sources]\nchannel0=videotestsrc pattern=white\nchannel1=videotestsrc pattern=black\n"
                       "channel3=videotestsrc pattern=white\n"),
        0)
        << rig.said();
    EXPECT_EQ(rig.boardType(), 6);
    // The black frames SetupImage gave: a channel the grab leaves keeps its very frame.
    const auto setUp = rig.frames();
    ASSERT_EQ(rig.grab(1, 1), 0) << rig.said();
    EXPECT_NE(rig.frame(1), setUp[1]);
    EXPECT_TRUE(uniform(*rig.frame(1), 0));
    EXPECT_EQ(rig.frame(0), setUp[0]);
    EXPECT_EQ(rig.frame(2), setUp[2]);
    EXPECT_EQ(rig.frame(3), setUp[3]);
    const auto afterOne = rig.frames();
    ASSERT_EQ(rig.grab(2, 0), 0) << rig.said();
    EXPECT_NE(rig.frame(0), afterOne[0]);
    EXPECT_NE(rig.frame(1), afterOne[1]);
    EXPECT_TRUE(uniform(*rig.frame(0), 255));
    EXPECT_TRUE(uniform(*rig.frame(1), 0));
    EXPECT_EQ(rig.frame(2), setUp[2]);
    EXPECT_EQ(rig.frame(3), setUp[3]);
    // A channel without a source keeps the black frame SetupImage gave it; its partner is captured.
    ASSERT_EQ(rig.grab(2, 2), 0) << rig.said();
    EXPECT_EQ(rig.frame(2), setUp[2]);
    EXPECT_NE(rig.frame(3), setUp[3]);
    EXPECT_TRUE(uniform(*rig.frame(3), 255));
}

// A channel's source is its description as the file gives it, "none" without one, and nothing
// once the board is closed.
TEST(GstBoard, ChannelSourcesAreTheFilesDescriptions)
{
    GstRig rig;
    ASSERT_EQ(rig.open("[sources]\nchannel0=videotestsrc pattern=white\n"
                       "channel3=videotestsrc pattern=black ! video/x-raw,format=YUY2\n"),
        0)
        << rig.said();
    EXPECT_EQ(rig.board.channelSource(0), QStringLiteral("videotestsrc pattern=white"));
    EXPECT_EQ(rig.board.channelSource(1), QStringLiteral("none"));
    EXPECT_EQ(rig.board.channelSource(2), QStringLiteral("none"));
    EXPECT_EQ(
        rig.board.channelSource(3), QStringLiteral("videotestsrc pattern=black ! video/x-raw,format=YUY2"));
    rig.board.Close();
    EXPECT_EQ(rig.board.channelSource(0), QString());
}

// Mode 0 never hands out a frame twice; mode 1 waits for a frame begun after the call; the
// capture times are on the monotonic clock; a pair's two frames lie within a frame period.
TEST(GstBoard, TriggerModesChooseTheRightFrames)
{
    GstRig rig;
    ASSERT_EQ(rig.open("[sources]\nchannel0=videotestsrc is-live=true ! video/x-raw,framerate=50/1\n"
                       "channel1=videotestsrc is-live=true ! video/x-raw,framerate=50/1\n"),
        0)
        << rig.said();
    EXPECT_EQ(rig.boardType(), 7);
    ASSERT_EQ(rig.grab(1, 0), 0) << rig.said();
    const int64_t first = rig.frame(0)->captureTimeUs;
    ASSERT_EQ(rig.grab(1, 0), 0) << rig.said();
    EXPECT_GT(rig.frame(0)->captureTimeUs, first);
    EXPECT_LE(std::llabs(rig.frame(0)->captureTimeUs - g_get_monotonic_time()), 2000000);

    rig.board.SetTriggerMode(1);
    const int64_t called = g_get_monotonic_time();
    ASSERT_EQ(rig.grab(2, 0), 0) << rig.said();
    EXPECT_GE(rig.frame(0)->captureTimeUs, called);
    EXPECT_GE(rig.frame(1)->captureTimeUs, called);
    EXPECT_LE(std::llabs(rig.frame(0)->captureTimeUs - rig.frame(1)->captureTimeUs), 20000);

    rig.board.SetTriggerMode(2);
    const auto start = Clock::now();
    EXPECT_EQ(rig.grab(1, 0), GstError::ExternalTrigger);
    EXPECT_LT(elapsedMs(start), 500);
}

// A source slower than the grab's bound gives "no frame" once its frame was delivered, and the
// grab returns within its bound.
TEST(GstBoard, NoFrameWithinTheBound)
{
    GstRig rig;
    ASSERT_EQ(rig.open("[sources]\nchannel0=videotestsrc is-live=true ! video/x-raw,framerate=1/5\n",
                  "grab_margin_us=200000\n"),
        0)
        << rig.said();
    ASSERT_EQ(rig.grab(1, 0), 0) << rig.said();
    const auto start = Clock::now();
    EXPECT_EQ(rig.grab(1, 0), GstError::NoFrame);
    const int64_t took = elapsedMs(start);
    EXPECT_GE(took, 190);
    EXPECT_LT(took, 200 + 1000);
}

// A file that ends gives "end of stream" once its last frame was delivered; with loop=1 it
// starts again from its beginning.
TEST(GstBoard, EndOfStreamAndLoop)
{
    GstRig rig;
    rig.clip(QStringLiteral("clip.mkv"), 3);
    const QByteArray source = "[sources]\nchannel0=filesrc location=clip.mkv ! matroskademux ! jpegdec\n";
    ASSERT_EQ(rig.open(source), 0) << rig.said();
    int32_t code = 0;
    for (int grab = 0; grab < 5 && code == 0; ++grab)
        code = rig.grab(1, 0);
    EXPECT_EQ(code, GstError::EndOfStream);

    // The restart of one channel leaves its neighbour running, and both keep the clock's time.
    ASSERT_EQ(rig.open(source + "loop=1\nchannel1=videotestsrc is-live=true\n"), 0) << rig.said();
    for (int grab = 0; grab < 8; ++grab) {
        ASSERT_EQ(rig.grab(2, 0), 0) << "grab " << grab << ": " << rig.said();
        for (int channel : { 0, 1 })
            EXPECT_LE(std::llabs(rig.frame(channel)->captureTimeUs - g_get_monotonic_time()), 1000000)
                << "grab " << grab << " channel " << channel;
    }
}

// With loop=1 a still image stays on its channel, decoded once, through its decoder or through
// decodebin; a clip through decodebin starts again from its beginning.
TEST(GstBoard, LoopKeepsStillImagesAndRestartsClipsThroughDecodebin)
{
    GstRig rig;
    rig.png(QStringLiteral("still.png"), 64, 48, [](int x, int) { return x * 4; });
    rig.clip(QStringLiteral("clip.mkv"), 3);
    for (const char* source : { "filesrc location=still.png ! pngdec",
             "filesrc location=still.png ! decodebin", "filesrc location=clip.mkv ! decodebin" }) {
        ASSERT_EQ(rig.open(QByteArray("[sources]\nchannel0=") + source + "\nloop=1\n"), 0)
            << source << ": " << rig.said();
        int64_t last = 0;
        for (int grab = 0; grab < 8; ++grab) {
            ASSERT_EQ(rig.grab(1, 0), 0) << source << ", grab " << grab << ": " << rig.said();
            const std::shared_ptr<const ImageFrame> frame = rig.frame(0);
            // Every grab a frame of its own, stamped later than the last.
            EXPECT_GT(frame->captureTimeUs, last) << source << ", grab " << grab;
            last = frame->captureTimeUs;
        }
        if (QByteArray(source).contains("png")) {
            EXPECT_EQ(rig.frame(0)->level(10, 5), 40) << source;
        }
    }
}

struct OversizedCase {
    const char* name;
    const char* source;
    const char* reasonHolds;
};

class OversizedSources : public ::testing::TestWithParam<OversizedCase> { };

// A source's video beyond the board's side or its channel's share of pixels is stopped at
// negotiation, before a frame of it is made: a PNG whose header promises 6000 x 6000 pixels (a
// file of a few kilobytes, more than a two-channel board's 32 Mi pixels per channel) and a test
// source that may choose its size.
TEST_P(OversizedSources, FailToNegotiate)
{
    GstRig rig;
    rig.png(QStringLiteral("large.png"), 6000, 6000, [](int, int) { return 0; });
    const int32_t code = rig.open(QByteArray("[sources]\nchannel0=") + GetParam().source + "\n");
    const QString reason = rig.errorReason();
    EXPECT_EQ(code, GstError::CapsNotNegotiated) << qPrintable(reason);
    EXPECT_TRUE(reason.contains(QLatin1String(GetParam().reasonHolds))) << qPrintable(reason);
}

INSTANTIATE_TEST_SUITE_P(Sources, OversizedSources,
    ::testing::Values(
        OversizedCase { "png_pixels", "filesrc location=large.png ! pngdec", "6000 x 6000 pixels" },
        OversizedCase { "chosen_pixels", "videotestsrc ! video/x-raw,width=[6000,7000],height=[6000,7000]",
            "6000 x 6000 pixels" },
        OversizedCase {
            "chosen_side", "videotestsrc ! video/x-raw,width=[9000,10000] ! videoconvert", "grey" }),
    [](const ::testing::TestParamInfo<OversizedCase>& row) { return std::string(row.param.name); });

// A description that ends in decodebin takes the file's video stream and leaves its sound.
TEST(GstBoard, DecodebinGivesTheVideoOfAFileWithSound)
{
    GstRig rig;
    rig.clip(QStringLiteral("sound.mkv"), 10, true);
    ASSERT_EQ(rig.open("[sources]\nchannel0=filesrc location=sound.mkv ! decodebin\nloop=1\n"), 0)
        << rig.said();
    for (int grab = 0; grab < 3; ++grab) {
        ASSERT_EQ(rig.grab(1, 0), 0) << "grab " << grab << ": " << rig.said();
        // A JPEG is full range: the white test source's luma (235) comes through as coded.
        EXPECT_GT(rig.frame(0)->level(32, 24), 220);
    }
}

struct OpenCase {
    const char* name;
    const char* source;
    int32_t code;
    const char* reasonHolds;
};

class OpenFailures : public ::testing::TestWithParam<OpenCase> { };

// Each fault of a description gives its own Open code, and the reason names what is wrong.
TEST_P(OpenFailures, GiveTheirCode)
{
    GstRig rig;
    const int32_t code
        = rig.open(QByteArray("[sources]\nchannel0=videotestsrc\nchannel1=") + GetParam().source + "\n",
            // Long enough for the good channel to start on a loaded machine (the silent one waits it out).
            "start_timeout_us=2000000\n");
    const QString reason = rig.errorReason();
    EXPECT_EQ(code, GetParam().code) << qPrintable(reason);
    EXPECT_TRUE(reason.contains(QLatin1String(GetParam().reasonHolds))) << qPrintable(reason);
    EXPECT_TRUE(reason.contains(QLatin1String("channel 1"))) << qPrintable(reason);
    // The board is closed after a failed Open.
    EXPECT_EQ(rig.grab(1, 0), BoardError::NotOpen);
}

INSTANTIATE_TEST_SUITE_P(Descriptions, OpenFailures,
    ::testing::Values(
        OpenCase { "malformed", "videotestsrc ! ! videoconvert", GstError::DescriptionInvalid, "parse" },
        OpenCase { "unknown_property", "videotestsrc colour=red", GstError::DescriptionInvalid, "colour" },
        OpenCase { "missing_element", "nosuchsrc ! videoconvert", GstError::ElementMissing, "nosuchsrc" },
        OpenCase {
            "missing_element_package", "avdec_nosuch", GstError::ElementMissing, "gstreamer1.0-libav" },
        OpenCase { "file_sink", "videotestsrc ! filesink location=/tmp/never", GstError::ElementRefused,
            "filesink" },
        OpenCase { "udp_sink", "videotestsrc ! udpsink host=127.0.0.1", GstError::ElementRefused, "udpsink" },
        OpenCase { "tee", "videotestsrc ! tee", GstError::ElementRefused, "tee" },
        OpenCase { "sink_in_a_bin", "videotestsrc ! bin.( queue ! fakesink )", GstError::ElementRefused,
            "fakesink" },
        OpenCase { "not_video", "filesrc location=a.png ! pngparse", GstError::CapsNotNegotiated, "grey" },
        OpenCase { "never_a_frame", "appsrc caps=video/x-raw,format=GRAY8,width=8,height=8,framerate=1/1",
            GstError::SourceNotStarted, "no frame" },
        OpenCase { "file_missing", "filesrc location=missing.png ! pngdec", GstError::SourceNotStarted,
            "missing.png" }),
    [](const ::testing::TestParamInfo<OpenCase>& row) { return std::string(row.param.name); });

// A sink that a bin adds only while starting is refused too, and never gets to write.
TEST(GstBoard, RefusesASinkAddedLater)
{
    GstRig rig;
    const QString written = rig.folder.path(QStringLiteral("written.raw"));
    const int32_t code = rig.open(QByteArray("[sources]\nchannel0=playbin uri=file://")
            + rig.png(QStringLiteral("a.png"), 8, 8, [](int, int) { return 0; }).toUtf8()
            + " video-sink=fakesink\n",
        "start_timeout_us=2000000\n");
    EXPECT_EQ(code, GstError::ElementRefused) << qPrintable(rig.errorReason());
    EXPECT_FALSE(QFile::exists(written));
}

// A sink that a bin adds once the board is running is refused: the pipeline stops and every grab
// from then on reports 234 naming the sink.
TEST(GstBoard, RefusesASinkAddedWhileRunning)
{
    registerLateSinkBin();
    GstRig rig;
    ASSERT_EQ(rig.open("[sources]\nchannel0=lumolatesinkbin\n"), 0) << rig.said();
    int32_t code = 0;
    for (int grab = 0; grab < 60 && code == 0; ++grab)
        code = rig.grab(1, 0);
    const QString reason = rig.errorReason();
    EXPECT_EQ(code, GstError::ElementRefusedRunning) << qPrintable(reason);
    EXPECT_TRUE(reason.contains(QLatin1String("fakesink"))) << qPrintable(reason);
    EXPECT_EQ(rig.grab(1, 0), GstError::ElementRefusedRunning);
}

// A source whose stop hangs (a capture driver that no longer answers) holds neither Close nor the
// operator: Close returns at once, the next Open says why it cannot start while the old devices
// are still held, and opens once they are free.
TEST(GstBoard, CloseReturnsWhileASourceHangsInItsStop)
{
    registerStuckSource();
    GstRig rig;
    ASSERT_EQ(rig.open("[sources]\nchannel0=lumostucksrc\n"), 0) << rig.said();
    ASSERT_EQ(rig.grab(1, 0), 0) << rig.said();
    stickSources();
    const auto start = std::chrono::steady_clock::now();
    rig.board.Close();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    const int32_t held = rig.open("[sources]\nchannel0=videotestsrc is-live=true\n");
    const QString heldReason = rig.errorReason();
    EXPECT_EQ(held, GstError::SourceNotStarted) << qPrintable(heldReason);
    EXPECT_TRUE(heldReason.contains(QLatin1String("still being let go"))) << qPrintable(heldReason);
    unstickSources();
    ASSERT_EQ(rig.open("[sources]\nchannel0=videotestsrc is-live=true\n"), 0) << rig.said();
    EXPECT_EQ(rig.grab(1, 0), 0) << rig.said();
}

// A source whose start hangs holds Open no longer than the start timeout and its margin; the
// hung start is let go in the background and the board opens again once the device answers.
TEST(GstBoard, OpenReturnsWhileASourceHangsInItsStart)
{
    registerStuckSource();
    GstRig rig;
    stickSources();
    const auto start = std::chrono::steady_clock::now();
    const int32_t code = rig.open("[sources]\nchannel0=lumostucksrc\n", "start_timeout_us=300000\n");
    const QString reason = rig.errorReason();
    // Well before the hang's own end (5 s).
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    EXPECT_EQ(code, GstError::SourceNotStarted) << qPrintable(reason);
    EXPECT_TRUE(reason.contains(QLatin1String("did not start within 1300 ms"))) << qPrintable(reason);
    unstickSources();
    ASSERT_EQ(rig.open("[sources]\nchannel0=lumostucksrc\n"), 0) << rig.said();
    EXPECT_EQ(rig.grab(1, 0), 0) << rig.said();
}

// The sample runs anywhere: it opens as its first comment says and grabs all four channels
// through the board front end, as the application does.
TEST(GstBoard, SampleOpensAndGrabs)
{
    const QString path = QDir(qEnvironmentVariable("LUMO_SOURCE_DIR"))
                             .filePath(QStringLiteral("samples/gstreamer-test.ini"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    ASSERT_TRUE(file.readAll().startsWith("; Opens with error code 0."));
    GstRig rig;
    ASSERT_EQ(rig.openFile(path), 0) << rig.said();
    EXPECT_EQ(rig.boardType(), 6);
    rig.bindAll();
    for (int32_t channel = 0; channel < 4; ++channel) {
        ASSERT_EQ(rig.grab(1, channel), 0) << rig.said();
        EXPECT_EQ(rig.images[static_cast<size_t>(channel)].ImageWidth(), 640);
        EXPECT_GT(rig.frame(channel)->captureTimeUs, 0);
    }
    rig.board.Close();
}

} // namespace
