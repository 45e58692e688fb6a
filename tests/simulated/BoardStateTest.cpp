#include "BoardError.h"
#include "BoardTestSupport.h"
#include "ConfigError.h"
#include "IgnoreFailure.h"
#include "SimulatedConfigParser.h"

#include <QRegularExpression>
#include <functional>
#include <gtest/gtest.h>

namespace {

const QByteArray kSmall = "[board]\ntype=6\npair_factor=1\nwidth=8\nheight=6\n[timing]\nframe_period_us=0\n";

// A closed board answers every call: getters give no board, setters and bindings are ignored,
// Grab reports that the board is not open, Close does nothing.
TEST(BoardStates, ClosedBoardAnswersEveryCall)
{
    BoardRig rig;
    int32_t type = -1, pairs = -1, code = -1;
    rig.board.GetBoardType(type);
    rig.board.GetPairFactor(pairs);
    EXPECT_EQ(type, 0); // no board: the application refuses it
    EXPECT_EQ(pairs, 0);
    rig.board.Close();
    rig.board.SetOffset(5);
    int32_t offset = -1;
    rig.board.GetOffset(offset);
    EXPECT_EQ(offset, 0);
    rig.bindAll();
    EXPECT_EQ(rig.images[0].ImageWidth(), ImageBuffer::kDesignWidth);
    EXPECT_EQ(rig.board.state(), SimulatedBoard::State::Closed);
    rig.board.Grab();
    rig.board.GetErrorCode(code);
    EXPECT_EQ(code, BoardError::NotOpen);
    EXPECT_FALSE(rig.reasons.isEmpty());
}

// Open on an open board reopens it: bindings and settings start over; Close releases the board.
TEST(BoardStates, ReopenStartsOverAndCloseReleases)
{
    BoardRig rig;
    ASSERT_EQ(rig.open(kSmall), 0);
    EXPECT_EQ(rig.board.state(), SimulatedBoard::State::Open);
    rig.bindAll();
    EXPECT_EQ(rig.board.state(), SimulatedBoard::State::ImagesBound);
    rig.board.SetChannelMode(2);
    rig.board.SetOffset(40);
    rig.board.Open();
    EXPECT_EQ(rig.errorCode(), 0);
    EXPECT_EQ(rig.board.state(), SimulatedBoard::State::Open);
    int32_t offset = -1;
    rig.board.GetOffset(offset);
    EXPECT_EQ(offset, 0);
    EXPECT_EQ(rig.grab(), BoardError::NoBoundImage);
    rig.bindAll();
    const auto before = rig.frames();
    EXPECT_EQ(rig.grab(), 0);
    EXPECT_EQ(rig.frames()[1], before[1]); // channel mode 1 again after the reopen
    rig.board.Close();
    EXPECT_EQ(rig.board.state(), SimulatedBoard::State::Closed);
    EXPECT_EQ(rig.grab(), BoardError::NotOpen);
}

// A failed Open leaves the board closed with its code, even when it was open before.
TEST(BoardStates, FailedReopenClosesTheBoard)
{
    BoardRig rig;
    ASSERT_EQ(rig.open(kSmall), 0);
    rig.bindAll();
    EXPECT_EQ(rig.open("[board]\nwidth=x\n"), ConfigError::BadValue);
    EXPECT_EQ(rig.board.state(), SimulatedBoard::State::Closed);
    int32_t type = -1;
    rig.board.GetBoardType(type);
    EXPECT_EQ(type, 0);
    EXPECT_EQ(rig.grab(), BoardError::NotOpen);
}

// Catches injected grab errors counted from the wrong grab, or a failed grab that still writes.
TEST(BoardFaults, GrabErrorsAfterNAndEveryNth)
{
    struct Case {
        const char* faults;
        std::vector<int32_t> codes;
    };
    const Case cases[] = {
        { "grab_error_every=3", { 0, 0, 290, 0, 0, 290, 0 } },
        { "grab_error_after=2\ngrab_error=-4", { 0, 0, -4, -4, -4 } },
        { "grab_error_after=4\ngrab_error_every=2\ngrab_error=9", { 0, 9, 0, 9, 9, 9 } },
    };
    for (const Case& c : cases) {
        BoardRig rig;
        ASSERT_EQ(rig.open(kSmall + "[faults]\n" + c.faults + "\n"), 0);
        rig.bindAll();
        std::vector<int32_t> codes;
        for (size_t i = 0; i < c.codes.size(); ++i) {
            const auto before = rig.frames();
            codes.push_back(rig.grab());
            EXPECT_EQ(rig.frames()[0] != before[0], codes.back() == 0) << c.faults << " grab " << i + 1;
        }
        EXPECT_EQ(codes, c.codes) << c.faults;
        // The count starts over at every Open.
        rig.board.Open();
        rig.bindAll();
        EXPECT_EQ(rig.grab(), 0) << c.faults;
    }
}

// Every operation can be made to throw; the others keep working, and a closed board never throws.
TEST(BoardFaults, NamedOperationThrowsComponentError)
{
    using Call = std::function<void(SimulatedBoard&, LumoImage&)>;
    int32_t out = 0;
    int32_t channel = 0;
    const std::map<QString, Call> calls {
        { "Open", [](SimulatedBoard& b, LumoImage&) { b.Open(); } },
        { "Close", [](SimulatedBoard& b, LumoImage&) { b.Close(); } },
        { "GetErrorCode", [&](SimulatedBoard& b, LumoImage&) { b.GetErrorCode(out); } },
        { "GetPairFactor", [&](SimulatedBoard& b, LumoImage&) { b.GetPairFactor(out); } },
        { "GetBoardType", [&](SimulatedBoard& b, LumoImage&) { b.GetBoardType(out); } },
        { "SelectChannel", [](SimulatedBoard& b, LumoImage&) { b.SelectChannel(0); } },
        { "GetOffset", [&](SimulatedBoard& b, LumoImage&) { b.GetOffset(out); } },
        { "SetOffset", [](SimulatedBoard& b, LumoImage&) { b.SetOffset(0); } },
        { "GetExposure", [&](SimulatedBoard& b, LumoImage&) { b.GetExposure(out); } },
        { "SetExposure", [](SimulatedBoard& b, LumoImage&) { b.SetExposure(1000); } },
        { "SetImageType", [](SimulatedBoard& b, LumoImage&) { b.SetImageType(0); } },
        { "GetBinLevel", [&](SimulatedBoard& b, LumoImage&) { b.GetBinLevel(out); } },
        { "SetBinLevel", [](SimulatedBoard& b, LumoImage&) { b.SetBinLevel(0); } },
        { "SetChannelMode", [](SimulatedBoard& b, LumoImage&) { b.SetChannelMode(1); } },
        { "SetTriggerMode", [](SimulatedBoard& b, LumoImage&) { b.SetTriggerMode(0); } },
        { "Grab", [](SimulatedBoard& b, LumoImage&) { b.Grab(); } },
        { "AttachImage", [&](SimulatedBoard& b, LumoImage& i) { b.AttachImage(channel, i); } },
        { "SetupImage", [&](SimulatedBoard& b, LumoImage& i) { b.SetupImage(channel, i); } },
    };
    ASSERT_EQ(calls.size(), size_t(SimulatedConfigParser::operationNames().size()));
    for (const QString& name : SimulatedConfigParser::operationNames()) {
        BoardRig rig;
        rig.board.ConfFilePath(rig.folder.write(
            "f.ini", kSmall + "[faults]\nfail_operation=" + name.toUtf8() + "\nfail_number=61\n"));
        // An Open asked to fail throws after the board has opened, so the rest can still be tried.
        bool threw = false;
        try {
            rig.board.Open();
        } catch (const ComponentError&) {
            threw = true;
        }
        EXPECT_EQ(threw, name == QLatin1String("Open"));
        ASSERT_EQ(rig.board.state(), SimulatedBoard::State::Open);
        for (const auto& [other, call] : calls) {
            if (other == name || other == QLatin1String("Open") || other == QLatin1String("Close"))
                continue;
            EXPECT_NO_THROW(call(rig.board, rig.images[0]))
                << qPrintable(other) << " with " << qPrintable(name);
        }
        try {
            calls.at(name)(rig.board, rig.images[0]);
            ADD_FAILURE() << qPrintable(name) << " did not throw";
        } catch (const ComponentError& error) {
            EXPECT_EQ(error.number(), 61);
            EXPECT_TRUE(error.description().contains(name));
        }
        ignoreFailure([&] { rig.board.Close(); });
        EXPECT_EQ(rig.board.state(), SimulatedBoard::State::Closed) << qPrintable(name);
        if (name != QLatin1String("Open")) {
            EXPECT_NO_THROW(calls.at(name)(rig.board, rig.images[0]))
                << qPrintable(name) << " on a closed board";
        }
    }
}

// Every file in samples/ opens with the code its first comment states, and those that open grab.
TEST(Samples, EachOpensWithItsStatedCode)
{
    const QDir samples(QDir(qEnvironmentVariable("LUMO_SOURCE_DIR")).filePath("samples"));
    const QStringList files = samples.entryList({ "*.ini" }, QDir::Files, QDir::Name);
    ASSERT_GE(files.size(), 6);
    const QRegularExpression stated(QStringLiteral("Opens with error code (-?\\d+)\\."));
    for (const QString& name : files) {
        QFile file(samples.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        // Another backend's samples are opened by that backend's tests (tests/gstreamer).
        if (text.contains(QRegularExpression(QStringLiteral("(?im)^\\s*backend\\s*=\\s*(?!simulated)\\w"))))
            continue;
        const auto match = stated.match(text);
        ASSERT_TRUE(match.hasMatch()) << qPrintable(name) << " does not state its code";
        BoardRig rig;
        rig.board.ConfFilePath(samples.filePath(name));
        rig.board.Open();
        EXPECT_EQ(rig.errorCode(), match.captured(1).toInt())
            << qPrintable(name) << ": " << qPrintable(rig.reasons.join(' '));
        if (rig.errorCode() != 0)
            continue;
        rig.bindAll();
        EXPECT_EQ(rig.grab(), 0) << qPrintable(name);
    }
}

} // namespace
