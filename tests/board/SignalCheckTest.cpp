#include "SignalCheck.h"

#include "BoardRig.h"
#include "ImageFrame.h"
#include "JumpingClock.h"
#include "SimulatedBoard.h"

#include <array>
#include <functional>
#include <gtest/gtest.h>
#include <random>

namespace {

using Verdict = SignalCheck::Verdict;
using State = ChannelHealth::State;

ImageFrame grey(int32_t width, int32_t height, const std::function<uint8_t(int32_t, int32_t)>& level)
{
    ImageFrame frame;
    frame.width = width;
    frame.height = height;
    frame.grey.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            frame.grey[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)]
                = level(x, y);
    return frame;
}

ImageFrame noise(int32_t width, int32_t height, uint32_t seed, int low, int high)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> levels(low, high);
    return grey(width, height, [&](int32_t, int32_t) { return static_cast<uint8_t>(levels(random)); });
}

Verdict verdictOf(const ImageFrame& frame)
{
    SignalCheck check;
    check.feed(frame);
    return check.verdict();
}

} // namespace

// The flat pictures of a card with nothing behind it, against pictures with something in them:
// the spread is taken between percentiles, so a caption or a few hot pixels do not make a flat
// picture a signal, and a dim but real picture is not flat.
TEST(SignalCheck, FlatPicturesAreNoSignal)
{
    const struct {
        const char* name = nullptr;
        ImageFrame frame;
        Verdict verdict = Verdict::Unknown;
    } cases[] = {
        { "flat black", grey(640, 480, [](int32_t, int32_t) { return uint8_t { 0 }; }), Verdict::NoSignal },
        { "blue-ish grey with noise of 3 levels", noise(720, 576, 1, 39, 42), Verdict::NoSignal },
        { "flat white, 2048 x 2048", grey(2048, 2048, [](int32_t, int32_t) { return uint8_t { 255 }; }),
            Verdict::NoSignal },
        { "black with a small white caption",
            grey(640, 480,
                [](int32_t x, int32_t y) {
                    return uint8_t { x >= 100 && x < 130 && y >= 100 && y < 130 ? uint8_t { 255 }
                                                                                : uint8_t { 16 } };
                }),
            Verdict::NoSignal },
        { "grey with noise spread over 7 levels", noise(640, 480, 2, 100, 107), Verdict::NoSignal },
        { "grey with noise spread over 8 levels", noise(640, 480, 2, 100, 108), Verdict::Pictures },
        { "full-range noise", noise(640, 480, 3, 0, 255), Verdict::Pictures },
        { "a dim horizontal ramp", grey(640, 480, [](int32_t x, int32_t) { return uint8_t(x / 40); }),
            Verdict::Pictures },
        { "one pixel of a 1 x 1 frame", grey(1, 1, [](int32_t, int32_t) { return uint8_t { 200 }; }),
            Verdict::NoSignal },
        { "a 3 x 2 frame of two levels", grey(3, 2, [](int32_t x, int32_t) { return uint8_t(x * 100); }),
            Verdict::Pictures },
    };
    for (const auto& c : cases)
        EXPECT_EQ(verdictOf(c.frame), c.verdict) << c.name;
}

// A frame without a grey plane is judged on its bits: a checkerboard has both levels.
TEST(SignalCheck, BinaryFramesAreJudgedOnTheirBits)
{
    ImageFrame frame;
    frame.width = 64;
    frame.height = 16;
    frame.content = ImageContent::Binary;
    frame.binary.assign(static_cast<size_t>(frame.binaryStride()) * static_cast<size_t>(frame.height), 0x00);
    EXPECT_EQ(verdictOf(frame), Verdict::NoSignal);
    for (size_t i = 0; i < frame.binary.size(); ++i)
        frame.binary[i] = (i / 8) % 2 == 0 ? 0xF0 : 0x0F;
    EXPECT_EQ(verdictOf(frame), Verdict::Pictures);
}

// Frozen takes kFrozenRepeats frames in a row each the same as the one before, no fewer; one
// changed frame, a changed size, or a reset starts the count again.
TEST(SignalCheck, TheSamePictureOverAndOverIsFrozen)
{
    const ImageFrame picture = noise(640, 480, 4, 0, 255);
    const ImageFrame other = noise(640, 480, 5, 0, 255);
    SignalCheck check;
    EXPECT_EQ(check.verdict(), Verdict::Unknown);
    check.feed(picture);
    for (int repeat = 1; repeat < SignalCheck::kFrozenRepeats; ++repeat)
        check.feed(picture);
    EXPECT_EQ(check.verdict(), Verdict::Pictures) << "the same frame kFrozenRepeats times";
    check.feed(picture);
    EXPECT_EQ(check.verdict(), Verdict::Frozen) << "the same frame kFrozenRepeats + 1 times";
    check.feed(picture);
    EXPECT_EQ(check.verdict(), Verdict::Frozen);

    check.feed(other);
    EXPECT_EQ(check.verdict(), Verdict::Pictures);
    // Two pictures in turn are never the same as the one before.
    for (int i = 0; i < 3 * SignalCheck::kFrozenRepeats; ++i)
        check.feed(i % 2 == 0 ? picture : other);
    EXPECT_EQ(check.verdict(), Verdict::Pictures);

    // One pixel on the grid is a new picture; the same levels at another size are too.
    ImageFrame changed = picture;
    const ImageFrame wider = noise(641, 480, 4, 0, 255);
    for (int i = 0; i <= SignalCheck::kFrozenRepeats; ++i)
        check.feed(picture);
    ASSERT_EQ(check.verdict(), Verdict::Frozen);
    changed.grey[static_cast<size_t>(7 * 640 + 10)] ^= 0x40; // column 10, row 7: the grid's first point
    check.feed(changed);
    EXPECT_EQ(check.verdict(), Verdict::Pictures);
    for (int i = 0; i <= SignalCheck::kFrozenRepeats; ++i)
        check.feed(picture);
    check.feed(wider);
    EXPECT_EQ(check.verdict(), Verdict::Pictures);

    check.reset();
    EXPECT_EQ(check.verdict(), Verdict::Unknown);
}

// A flat picture is the same every time, and stays no signal.
TEST(SignalCheck, FlatWinsOverFrozen)
{
    const ImageFrame black = grey(320, 240, [](int32_t, int32_t) { return uint8_t { 0 }; });
    SignalCheck check;
    for (int i = 0; i <= 2 * SignalCheck::kFrozenRepeats; ++i)
        check.feed(black);
    EXPECT_EQ(check.verdict(), Verdict::NoSignal);
}

// The pictures speak over a source that is live, or whose backend does not say; a source known
// to be stale, lost or reopening keeps its word.
TEST(SignalCheck, BackendStatesThatKnowMoreWin)
{
    const struct {
        State backend;
        Verdict pictures;
        State shown;
    } cases[] = {
        { State::Live, Verdict::Pictures, State::Live },
        { State::Live, Verdict::Unknown, State::Live },
        { State::Live, Verdict::NoSignal, State::NoSignal },
        { State::Live, Verdict::Frozen, State::Frozen },
        { State::None, Verdict::NoSignal, State::NoSignal },
        { State::None, Verdict::Pictures, State::None },
        { State::Stale, Verdict::Frozen, State::Stale },
        { State::Lost, Verdict::NoSignal, State::Lost },
        { State::Reopening, Verdict::Frozen, State::Reopening },
    };
    for (const auto& c : cases)
        EXPECT_EQ(SignalCheck::combined(c.backend, c.pictures), c.shown)
            << ChannelHealth::word(c.backend).toStdString() << " with verdict "
            << static_cast<int>(c.pictures);
}

// Through the board front end on the simulated board: a black channel is no signal, a replayed
// single image goes frozen, the moving pattern and two images in turn stay as the backend says;
// failed grabs are counted per channel, and an Open starts both afresh.
TEST(SignalCheck, TheFrontEndJudgesEveryBackendsPictures)
{
    JumpingClock clock;
    BoardRig rig(std::make_unique<SimulatedBoard>(clock));
    const QByteArray images = qEnvironmentVariable("LUMO_SOURCE_DIR").toUtf8() + "/samples/images/";
    ASSERT_EQ(rig.open("[board]\ntype=6\nwidth=320\nheight=240\n[timing]\nframe_period_us=0\n"
                       "[channel0]\nsource=black\n"
                       "[channel1]\nsource=replay\nimages="
                  + images
                  + "step-wedge.pgm\n"
                    "[channel2]\nsource=replay\nimages="
                  + images + "rings-1.png," + images
                  + "rings-2.png\n"
                    "[faults]\ngrab_error=290\ngrab_error_every=5\n"),
        0)
        << rig.reasons.join(u'\n').toStdString();
    rig.bindAll();
    const State before = rig.board.channelHealth(1).state;
    // Every fifth grab fails, whichever pair it takes.
    std::array<uint64_t, 2> failed {};
    for (int grab = 0; grab < 2 * SignalCheck::kFrozenRepeats + 10; ++grab) {
        for (int pair = 0; pair < 2; ++pair)
            if (rig.grab(2, 2 * pair) != 0)
                ++failed[static_cast<size_t>(pair)];
    }
    ASSERT_GT(failed[0], 0u);
    ASSERT_GT(failed[1], 0u);
    EXPECT_EQ(rig.board.channelHealth(0).state, State::NoSignal);
    EXPECT_EQ(rig.board.channelHealth(1).state, State::Frozen);
    EXPECT_EQ(rig.board.channelHealth(2).state, before);
    EXPECT_EQ(rig.board.channelHealth(3).state, before);
    for (int channel = 0; channel < 4; ++channel)
        EXPECT_EQ(rig.board.channelHealth(channel).failedGrabs, failed[static_cast<size_t>(channel / 2)])
            << "channel " << channel;

    ASSERT_EQ(rig.openFile(rig.folder.path(QStringLiteral("board1.ini"))), 0);
    for (int channel = 0; channel < 4; ++channel) {
        EXPECT_EQ(rig.board.channelHealth(channel).state, before) << "channel " << channel;
        EXPECT_EQ(rig.board.channelHealth(channel).failedGrabs, 0u) << "channel " << channel;
    }
}
