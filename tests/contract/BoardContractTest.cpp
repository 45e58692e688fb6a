// The board contract, checked over every board of boardFactories(): what README "Adding a real
// board backend" promises the application.
#include "BoardContract.h"
#include "BoardError.h"
#include "FrameImages.h"

#include <QElapsedTimer>
#include <chrono>
#include <climits>
#include <thread>

namespace {

class BoardContract : public ::testing::TestWithParam<BoardUnderTest> {
protected:
    BoardContract()
        : rig(GetParam().make())
    {
    }
    const BoardFactory& factory() const { return *GetParam().factory; }
    const BoardFactory::File& file(int32_t boardType) const
    {
        return boardType == 7 ? factory().twoChannels : factory().fourChannels;
    }
    void expectNoError()
    {
        EXPECT_EQ(rig.errorCode(), 0) << rig.said();
        EXPECT_TRUE(rig.errorReason().isEmpty());
    }
    void expectError(int32_t code)
    {
        EXPECT_EQ(rig.errorCode(), code) << rig.said();
        EXPECT_FALSE(rig.errorReason().isEmpty()) << "code " << code << " without a reason";
    }

    BoardRig rig;
};

// Catches a board that needs an Open before it answers, or that grabs or binds while closed:
// before the first Open and after Close, getters give no board, setters and bindings are ignored
// and Grab reports "not open" with a reason.
TEST_P(BoardContract, ClosedBoardAnswersEveryCall)
{
    for (int round = 0; round < 2; ++round) {
        int32_t type = -1, pairs = -1, exposure = -1, level = -1, offset = -1;
        rig.board.GetBoardType(type);
        rig.board.GetPairFactor(pairs);
        EXPECT_EQ(type, 0);
        EXPECT_EQ(pairs, 0);
        rig.board.GetExposure(exposure);
        rig.board.GetBinLevel(level);
        rig.board.GetOffset(offset);
        rig.board.SetExposure(exposure + 1);
        rig.board.SetBinLevel(level + 1);
        rig.board.SetOffset(offset + 1);
        rig.board.SelectChannel(1);
        rig.board.SetChannelMode(2);
        rig.board.SetTriggerMode(1);
        rig.board.SetImageType(2);
        int32_t after = -1;
        rig.board.GetExposure(after);
        EXPECT_EQ(after, exposure);
        rig.board.GetBinLevel(after);
        EXPECT_EQ(after, level);
        rig.board.GetOffset(after);
        EXPECT_EQ(after, offset);
        rig.bindAll();
        EXPECT_EQ(rig.images[0].ImageWidth(), ImageBuffer::kDesignWidth) << "SetupImage on a closed board";
        EXPECT_EQ(rig.board.state(), BoardFrontEnd::State::Closed);
        EXPECT_EQ(rig.grab(), BoardError::NotOpen);
        expectError(BoardError::NotOpen);
        // Each ignored call said why.
        EXPECT_GE(rig.reasons.size(), 12) << rig.said();
        rig.board.Close();
        ASSERT_EQ(rig.open(factory().twoChannels.text), 0) << rig.said();
        rig.board.Close();
        rig.board.Close();
        EXPECT_EQ(rig.board.state(), BoardFrontEnd::State::Closed);
        rig.reasons.clear();
    }
    // The bindings made while closed did not count, and Close dropped the ones of the open board.
    ASSERT_EQ(rig.open(factory().twoChannels.text), 0);
    EXPECT_EQ(rig.grab(), BoardError::NoBoundImage);
}

// Catches a wrong board type or pair factor, or an Open that reports a stale error.
TEST_P(BoardContract, OpensAFourAndATwoChannelBoard)
{
    for (int32_t type : { 6, 7, 6 }) {
        ASSERT_EQ(rig.open(file(type).text), 0) << rig.said();
        expectNoError();
        EXPECT_EQ(rig.board.state(), BoardFrontEnd::State::Open);
        int32_t reported = -1, pairs = -1;
        rig.board.GetBoardType(reported);
        rig.board.GetPairFactor(pairs);
        EXPECT_EQ(reported, type);
        EXPECT_EQ(pairs, 1);
    }
}

// A refused file leaves a closed board with the file's code and its reason, even when the board
// was open before; the next good Open clears both.
TEST_P(BoardContract, RefusedFileLeavesAClosedBoard)
{
    ASSERT_EQ(rig.open(factory().fourChannels.text), 0) << rig.said();
    rig.bindAll();
    EXPECT_EQ(rig.open(factory().refused), factory().refusedCode);
    expectError(factory().refusedCode);
    EXPECT_EQ(rig.board.state(), BoardFrontEnd::State::Closed);
    int32_t type = -1;
    rig.board.GetBoardType(type);
    EXPECT_EQ(type, 0);
    EXPECT_EQ(rig.grab(), BoardError::NotOpen);
    ASSERT_EQ(rig.open(factory().fourChannels.text), 0);
    expectNoError();
}

// SetupImage sizes every channel's image black at the board's size, on either board type, and
// leaves the channel index as it was; a channel outside 0..3 is refused and binds nothing.
TEST_P(BoardContract, SetupImageSizesEveryChannelBlack)
{
    for (int32_t type : { 6, 7 }) {
        ASSERT_EQ(rig.open(file(type).text), 0) << rig.said();
        const QSize size = file(type).frameSize;
        for (int32_t channel = 0; channel < 4; ++channel) {
            int32_t index = channel;
            ImageBuffer image;
            rig.board.SetupImage(index, image);
            EXPECT_EQ(index, channel);
            EXPECT_EQ(image.ImageWidth(), size.width()) << "type " << type << " channel " << channel;
            EXPECT_EQ(image.ImageHeight(), size.height()) << "type " << type << " channel " << channel;
            EXPECT_EQ(image.frame()->level(size.width() - 1, size.height() - 1), 0);
        }
        for (int32_t wild : { -1, 4, INT32_MAX }) {
            int32_t index = wild;
            ImageBuffer image;
            rig.board.SetupImage(index, image);
            rig.board.AttachImage(index, image);
            EXPECT_EQ(index, wild);
            EXPECT_EQ(image.ImageWidth(), ImageBuffer::kDesignWidth);
        }
        EXPECT_EQ(rig.grab(), BoardError::NoBoundImage) << "a refused binding was kept";
    }
}

struct RangeCase {
    const char* name;
    void (LumoVideo::*set)(int32_t);
    void (LumoVideo::*get)(int32_t&);
    int32_t low, high;
};

// The ranges the application relies on, written here once more on purpose: a board whose own
// check moved would pass a suite that read them from the board.
const RangeCase kRanges[] = {
    { "Exposure", &LumoVideo::SetExposure, &LumoVideo::GetExposure, 1, 1000000 },
    { "Offset", &LumoVideo::SetOffset, &LumoVideo::GetOffset, -512, 511 },
    { "BinLevel", &LumoVideo::SetBinLevel, &LumoVideo::GetBinLevel, 0, 255 },
};

// Catches a range check that lets a value outside through or refuses an edge: outside values are
// refused and the value in force stays, with no error for the next grab; the edges are taken,
// or refused by the board's source itself, which the next grab then reports once, with a reason
// (Aravis' fake cameras refuse an exposure of 1 µs).
TEST_P(BoardContract, SettersKeepTheirRanges)
{
    ASSERT_EQ(rig.open(factory().twoChannels.text), 0) << rig.said();
    rig.bindAll();
    for (const RangeCase& range : kRanges) {
        int32_t inForce = 0;
        (rig.board.*range.get)(inForce);
        for (int64_t outside : { int64_t { range.low } - 1, int64_t { range.high } + 1, int64_t { INT32_MIN },
                 int64_t { INT32_MAX } }) {
            if (outside < INT32_MIN || outside > INT32_MAX)
                continue;
            const qsizetype said = rig.reasons.size();
            (rig.board.*range.set)(static_cast<int32_t>(outside));
            int32_t now = 0;
            (rig.board.*range.get)(now);
            EXPECT_EQ(now, inForce) << range.name << " took " << outside;
            EXPECT_EQ(rig.reasons.size(), said + 1)
                << range.name << " refused " << outside << " without a reason";
        }
        EXPECT_EQ(rig.grab(), 0) << range.name << ": a value refused by the range failed the grab";
        for (int32_t edge : { range.low, range.high }) {
            (rig.board.*range.set)(edge);
            int32_t now = 0;
            (rig.board.*range.get)(now);
            if (now == edge) {
                inForce = edge;
                continue;
            }
            EXPECT_EQ(now, inForce) << range.name << " " << edge << " neither taken nor kept";
            EXPECT_NE(rig.grab(), 0) << range.name << " " << edge << " refused silently";
            EXPECT_TRUE(factory().codes.count(rig.errorCode())) << rig.errorCode();
            EXPECT_FALSE(rig.errorReason().isEmpty());
            EXPECT_EQ(rig.grab(), 0) << range.name << " " << edge << " reported more than once";
        }
        // Back to a value every source takes, for the next row.
        (rig.board.*range.set)(inForce);
    }
}

// Catches a refused image type, channel mode or trigger mode that replaces the one in force.
TEST_P(BoardContract, RefusedModesKeepTheModesInForce)
{
    ASSERT_EQ(rig.open(factory().fourChannels.text), 0) << rig.said();
    rig.bindAll();
    rig.board.SetChannelMode(2);
    rig.board.SelectChannel(2);
    rig.board.SetImageType(1);
    const int64_t boundUs = rig.board.grabBoundUs();
    for (int32_t wild : { -1, 3, INT32_MIN, INT32_MAX }) {
        rig.board.SetChannelMode(wild);
        rig.board.SetImageType(wild);
        rig.board.SetTriggerMode(wild);
    }
    const auto before = rig.frames();
    ASSERT_EQ(rig.grab(), 0) << rig.said();
    const auto after = rig.frames();
    EXPECT_EQ(after[1], before[1]);
    EXPECT_NE(after[2], before[2]);
    EXPECT_NE(after[3], before[3]) << "pair mode was lost";
    EXPECT_EQ(after[2]->content, ImageContent::Binary);
    EXPECT_EQ(rig.board.grabBoundUs(), boundUs) << "a refused trigger mode changed the grab's bound";
}

struct SelectionCase {
    const char* name;
    int32_t boardType;
    int32_t mode;
    int32_t channel;
    int32_t code;
    std::array<bool, 4> changed;
};

// Catches a grab writing the wrong channels, writing when the selection does not fit the board,
// or touching channels outside the capture.
const SelectionCase kSelections[] = {
    { "Four_Single0", 6, 1, 0, 0, { true, false, false, false } },
    { "Four_Single3", 6, 1, 3, 0, { false, false, false, true } },
    { "Four_Pair0", 6, 2, 0, 0, { true, true, false, false } },
    { "Four_Pair2", 6, 2, 2, 0, { false, false, true, true } },
    { "Four_Single4", 6, 1, 4, BoardError::BadChannelSelection, {} },
    { "Four_SingleNegative", 6, 1, -1, BoardError::BadChannelSelection, {} },
    { "Four_PairOdd", 6, 2, 1, BoardError::BadChannelSelection, {} },
    { "Four_Pair4", 6, 2, 4, BoardError::BadChannelSelection, {} },
    { "Two_Single0", 7, 1, 0, 0, { true, false, false, false } },
    { "Two_Single1", 7, 1, 1, 0, { false, true, false, false } },
    { "Two_Pair0", 7, 2, 0, 0, { true, true, false, false } },
    { "Two_Single2", 7, 1, 2, BoardError::BadChannelSelection, {} },
    { "Two_Single3", 7, 1, 3, BoardError::BadChannelSelection, {} },
    { "Two_Pair2", 7, 2, 2, BoardError::BadChannelSelection, {} },
};

TEST_P(BoardContract, GrabFillsExactlyTheSelectedChannels)
{
    for (const SelectionCase& c : kSelections) {
        ASSERT_EQ(rig.open(file(c.boardType).text), 0) << rig.said();
        rig.bindAll();
        rig.board.SetChannelMode(c.mode);
        rig.board.SelectChannel(c.channel);
        const auto before = rig.frames();
        EXPECT_EQ(rig.grab(), c.code) << c.name << ": " << rig.said();
        if (c.code != 0)
            expectError(c.code);
        const auto after = rig.frames();
        for (size_t i = 0; i < 4; ++i)
            EXPECT_EQ(before[i] != after[i], c.changed[i]) << c.name << " channel " << i;
    }
}

// Catches planes of the wrong size, a missing or extra plane, a binarized plane that does not
// follow the grey levels, or a frame without its capture time, for each image type.
TEST_P(BoardContract, EachImageTypeFillsItsPlanes)
{
    ASSERT_EQ(rig.open(factory().twoChannels.text), 0) << rig.said();
    const QSize size = factory().twoChannels.frameSize;
    rig.bindAll();
    rig.board.SetChannelMode(2);
    rig.board.SetBinLevel(100);
    for (int32_t type : { 0, 1, 2 }) {
        rig.board.SetImageType(type);
        const auto before = rig.frames();
        ASSERT_EQ(rig.grab(), 0) << rig.said();
        for (size_t channel = 0; channel < 2; ++channel) {
            const ImageFrame& frame = *rig.images[channel].frame();
            EXPECT_NE(rig.images[channel].frame(), before[channel]);
            EXPECT_TRUE(isConsistent(frame)) << type;
            EXPECT_EQ(frame.width, size.width());
            EXPECT_EQ(frame.height, size.height());
            EXPECT_EQ(frame.content, static_cast<ImageContent>(type));
            EXPECT_EQ(frame.grey.empty(), type == 1);
            EXPECT_EQ(frame.binary.empty(), type == 0);
            EXPECT_GT(frame.captureTimeUs, 0) << "type " << type;
            for (int32_t y = 0; type == 2 && y < frame.height; y += 3)
                for (int32_t x = 0; x < frame.width; x += 3)
                    ASSERT_EQ(frame.bit(x, y), frame.level(x, y) > 100) << x << "," << y;
        }
        EXPECT_EQ(rig.images[2].frame(), before[2]);
        EXPECT_EQ(rig.images[3].frame(), before[3]);
    }
}

// Catches a grab that waits longer than the board says it may, in every trigger mode (external
// trigger mode without a trigger included): the window waits for Grab.
TEST_P(BoardContract, GrabReturnsWithinItsBound)
{
    EXPECT_EQ(rig.board.grabBoundUs(), 0) << "a closed board refuses at once";
    ASSERT_EQ(rig.open(factory().twoChannels.text), 0) << rig.said();
    rig.bindAll();
    // Generous, for a loaded machine: a bound broken by design is broken by more than this.
    constexpr int64_t kSlackUs = 2000000;
    for (int32_t mode : { 0, 1, 2, 0 }) {
        rig.board.SetTriggerMode(mode);
        const int64_t boundUs = rig.board.grabBoundUs();
        QElapsedTimer timer;
        timer.start();
        const int32_t code = rig.grab();
        EXPECT_LE(timer.nsecsElapsed() / 1000, boundUs + kSlackUs) << "trigger mode " << mode;
        EXPECT_TRUE(code == 0 || factory().codes.count(code)) << "trigger mode " << mode << ": " << code;
        if (mode != 2) {
            EXPECT_EQ(code, 0) << "trigger mode " << mode << ": " << rig.said();
        }
    }
}

// A reopen releases the bindings and goes back to the file's power-on values.
TEST_P(BoardContract, ReopenStartsOver)
{
    ASSERT_EQ(rig.open(factory().fourChannels.text), 0) << rig.said();
    int32_t exposure = 0, level = 0, offset = 0;
    rig.board.GetExposure(exposure);
    rig.board.GetBinLevel(level);
    rig.board.GetOffset(offset);
    rig.bindAll();
    EXPECT_EQ(rig.board.state(), BoardFrontEnd::State::ImagesBound);
    rig.board.SetExposure(exposure == 20000 ? 30000 : 20000);
    rig.board.SetBinLevel(level == 7 ? 8 : 7);
    rig.board.SetOffset(offset == 9 ? 10 : 9);
    rig.board.SetChannelMode(2);
    rig.board.Open();
    expectNoError();
    EXPECT_EQ(rig.board.state(), BoardFrontEnd::State::Open);
    int32_t now = 0;
    rig.board.GetExposure(now);
    EXPECT_EQ(now, exposure);
    rig.board.GetBinLevel(now);
    EXPECT_EQ(now, level);
    rig.board.GetOffset(now);
    EXPECT_EQ(now, offset);
    EXPECT_EQ(rig.grab(), BoardError::NoBoundImage);
    expectError(BoardError::NoBoundImage);
    rig.bindAll();
    const auto before = rig.frames();
    ASSERT_EQ(rig.grab(), 0);
    expectNoError();
    EXPECT_EQ(rig.frames()[1], before[1]) << "channel mode 1 again after the reopen";
    rig.board.Close();
    EXPECT_EQ(rig.board.state(), BoardFrontEnd::State::Closed);
    EXPECT_EQ(rig.grab(), BoardError::NotOpen);
}

// Catches a backend that leaves a channel's source unnamed (the record of a series would not say
// what it saw) or names one while the board is closed.
TEST_P(BoardContract, EverySourcedChannelNamesItsSource)
{
    for (int32_t channel = -1; channel <= 4; ++channel)
        EXPECT_TRUE(rig.board.channelSource(channel).isEmpty()) << "closed, channel " << channel;
    for (int32_t type : { 6, 7 }) {
        ASSERT_EQ(rig.open(file(type).text), 0) << rig.said();
        for (int32_t channel = 0; channel < BoardLimits::channelCount(type); ++channel) {
            const QString source = rig.board.channelSource(channel);
            EXPECT_FALSE(source.isEmpty()) << "type " << type << " channel " << channel;
            EXPECT_NE(source, QStringLiteral("none")) << "type " << type << " channel " << channel;
        }
        EXPECT_TRUE(rig.board.channelSource(4).isEmpty());
    }
    rig.board.Close();
    EXPECT_TRUE(rig.board.channelSource(0).isEmpty());
}

// Catches a backend that needs a reselection after its source came back, or that waits on a lost
// source: a grab of the lost channel fails with the backend's code and a reason, its health says
// lost or reopening, and once the source is back the grabs work again on the same board.
TEST_P(BoardContract, LostSourceComesBackWithoutReselection)
{
    if (GetParam().name != factory().name)
        GTEST_SKIP() << "the backend's own row covers it";
    const std::unique_ptr<SourceOutage> outage = factory().outage();
    std::unique_ptr<BoardBackend> backend = outage->backend();
    BoardRig board(std::make_unique<BoardFrontEnd>(backend ? std::move(backend) : factory().makeBackend()));
    ASSERT_EQ(board.open(outage->file()), 0) << board.said();
    board.bindAll();
    ASSERT_EQ(board.grab(1, 0), 0) << board.said();
    const ChannelHealth before = board.board.channelHealth(0);
    EXPECT_GT(before.framesReceived, 0u);
    const auto away = [](const ChannelHealth& health) {
        return health.state == ChannelHealth::State::Lost || health.state == ChannelHealth::State::Reopening;
    };
    EXPECT_FALSE(away(before)) << qPrintable(ChannelHealth::word(before.state));

    outage->lose();
    // Frames already on their way may still come; grabs that fail at once are paced.
    const auto grabUntil = [&](bool lost) {
        const auto end = std::chrono::steady_clock::now() + factory().outageBound;
        int32_t code = lost ? 0 : factory().lostCode;
        while ((lost ? code == 0 : code != 0) && std::chrono::steady_clock::now() < end) {
            code = board.grab(1, 0);
            EXPECT_TRUE(code == 0 || code == factory().lostCode) << board.said();
            if (code != 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return code;
    };
    ASSERT_EQ(grabUntil(true), factory().lostCode) << board.said();
    EXPECT_FALSE(board.errorReason().isEmpty());
    const ChannelHealth lost = board.board.channelHealth(0);
    EXPECT_TRUE(away(lost)) << qPrintable(ChannelHealth::word(lost.state));
    EXPECT_GE(lost.failedGrabs, 1u);

    outage->restore();
    ASSERT_EQ(grabUntil(false), 0) << board.said();
    const ChannelHealth back = board.board.channelHealth(0);
    EXPECT_FALSE(away(back)) << qPrintable(ChannelHealth::word(back.state));
    EXPECT_GT(back.framesReceived, before.framesReceived);
    EXPECT_EQ(board.grab(1, 0), 0) << board.said();
}

INSTANTIATE_TEST_SUITE_P(Boards, BoardContract, ::testing::ValuesIn(everyBoard()), BoardName());

} // namespace
