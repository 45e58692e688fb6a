/*
 * Checks failures asked for in the [faults] section, and that the sample files open with the codes
 * they state. The first test counts grabs and compares the code of each with a written list. The
 * second makes one operation at a time throw and tries the rest on the same open board, then
 * closes it and tries the named one again. The third runs the files in samples/ through Open and a
 * first grab. A rig is built for each case, name or sample, so grab counts and injected faults
 * don't carry over.
 */
#include "BoardError.h"
#include "ConfigError.h"
#include "IgnoreFailure.h"
#include "SimulatedConfigParser.h"
#include "SimulatedRig.h"

#include <QRegularExpression>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Ends with a newline so that a [faults] section can be appended directly. A frame period of 0
// leaves no pause between grabs.
const QByteArray kSmall = "[board]\ntype=6\npair_factor=1\nwidth=8\nheight=6\n[timing]\nframe_period_us=0\n";

// Catches injected grab errors counted from the wrong grab, or a failed grab that still writes.
TEST(BoardFaults, GrabErrorsAfterNAndEveryNth)
{
    struct Case {
        const char* faults;
        std::vector<int32_t> codes;
    };
    // The length of codes also sets how many grabs are made. In the row with after=4, every=2 and
    // error 9, grabs 2, 4 and 6 fail as every second one and grab 5 fails because it comes after
    // the fourth, giving 0, 9, 0, 9, 9, 9. Without a grab_error the code is 290, and a lost source
    // gives 291.
    const Case cases[] = {
        { "grab_error_every=3", { 0, 0, 290, 0, 0, 290, 0 } },
        { "grab_error_after=2\ngrab_error=-4", { 0, 0, -4, -4, -4 } },
        { "grab_error_after=4\ngrab_error_every=2\ngrab_error=9", { 0, 9, 0, 9, 9, 9 } },
        // A lost source is back after its grabs, without a reselection; an injected error counts
        // the same grabs.
        { "source_lost_after=1\nsource_lost_for=2", { 0, 291, 291, 0, 0 } },
        { "source_lost_for=1", { 291, 0, 0 } },
        { "source_lost_after=1\nsource_lost_for=2\ngrab_error_every=4", { 0, 291, 291, 290, 0 } },
    };
    for (const Case& c : cases) {
        SimulatedRig rig;
        ASSERT_EQ(rig.open(kSmall + "[faults]\n" + c.faults + "\n"), 0);
        rig.bindAll();
        std::vector<int32_t> codes;
        for (size_t i = 0; i < c.codes.size(); ++i) {
            // This copy keeps the old frames held. A frame nobody holds is written again in place,
            // so without the copy a good grab could return the same pointer and look like no new
            // frame.
            const auto before = rig.frames();
            codes.push_back(rig.grab());
            // The image must get a new frame exactly when the grab returns 0, so a failed grab has
            // to leave the old one in place.
            EXPECT_EQ(rig.frames()[0] != before[0], codes.back() == 0) << c.faults << " grab " << i + 1;
        }
        EXPECT_EQ(codes, c.codes) << c.faults;
        // The count starts over at every Open.
        rig.board.Open();
        rig.bindAll();
        // With grab_error_after=2 five grabs have been made by now, so a count carried on would
        // give -4 here and not the 0 of a first grab.
        EXPECT_EQ(rig.grab(), c.codes.front()) << c.faults;
    }
}

// Every operation can be made to throw; the others keep working, and a closed board never throws.
TEST(BoardFaults, NamedOperationThrowsComponentError)
{
    using Call = std::function<void(BoardFrontEnd&, LumoImage&)>;
    // The lambdas below hold references to these two, so they must outlive the map.
    int32_t out = 0;
    int32_t channel = 0;
    const std::map<QString, Call> calls {
        { "Open", [](BoardFrontEnd& b, LumoImage&) { b.Open(); } },
        { "Close", [](BoardFrontEnd& b, LumoImage&) { b.Close(); } },
        { "GetErrorCode", [&](BoardFrontEnd& b, LumoImage&) { b.GetErrorCode(out); } },
        { "GetPairFactor", [&](BoardFrontEnd& b, LumoImage&) { b.GetPairFactor(out); } },
        { "GetBoardType", [&](BoardFrontEnd& b, LumoImage&) { b.GetBoardType(out); } },
        { "SelectChannel", [](BoardFrontEnd& b, LumoImage&) { b.SelectChannel(0); } },
        { "GetOffset", [&](BoardFrontEnd& b, LumoImage&) { b.GetOffset(out); } },
        { "SetOffset", [](BoardFrontEnd& b, LumoImage&) { b.SetOffset(0); } },
        { "GetExposure", [&](BoardFrontEnd& b, LumoImage&) { b.GetExposure(out); } },
        { "SetExposure", [](BoardFrontEnd& b, LumoImage&) { b.SetExposure(1000); } },
        { "SetImageType", [](BoardFrontEnd& b, LumoImage&) { b.SetImageType(0); } },
        { "GetBinLevel", [&](BoardFrontEnd& b, LumoImage&) { b.GetBinLevel(out); } },
        { "SetBinLevel", [](BoardFrontEnd& b, LumoImage&) { b.SetBinLevel(0); } },
        { "SetChannelMode", [](BoardFrontEnd& b, LumoImage&) { b.SetChannelMode(1); } },
        { "SetTriggerMode", [](BoardFrontEnd& b, LumoImage&) { b.SetTriggerMode(0); } },
        { "Grab", [](BoardFrontEnd& b, LumoImage&) { b.Grab(); } },
        { "AttachImage", [&](BoardFrontEnd& b, LumoImage& i) { b.AttachImage(channel, i); } },
        { "SetupImage", [&](BoardFrontEnd& b, LumoImage& i) { b.SetupImage(channel, i); } },
    };
    // Equal sizes, together with the lookup of each name by at() below, keep this map and the
    // parser's list in step. A new operation needs an entry here.
    ASSERT_EQ(calls.size(), size_t(SimulatedConfigParser::operationNames().size()));
    for (const QString& name : SimulatedConfigParser::operationNames()) {
        SimulatedRig rig;
        rig.board.ConfFilePath(rig.folder.write(
            "f.ini", kSmall + "[faults]\nfail_operation=" + name.toUtf8() + "\nfail_number=61\n"));
        // An Open asked to fail throws after the board has opened, so the rest can still be tried.
        bool threw = false;
        try {
            rig.board.Open();
        } catch (const ComponentError&) {
            threw = true;
        }
        // Reading a file that names another operation must not make Open itself throw.
        EXPECT_EQ(threw, name == QLatin1String("Open"));
        ASSERT_EQ(rig.board.state(), BoardFrontEnd::State::Open);
        for (const auto& [other, call] : calls) {
            // The named operation is meant to throw and is tried separately below. Open and Close
            // are left out because they would change the state the other calls depend on.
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
        // Close is itself one of the names, so a throw here must not end the test. What counts is
        // that the board is Closed afterwards.
        ignoreFailure([&] { rig.board.Close(); });
        EXPECT_EQ(rig.board.state(), BoardFrontEnd::State::Closed) << qPrintable(name);
        // Open is the exception because it opens the closed board, which brings the injected
        // failure back into force.
        if (name != QLatin1String("Open")) {
            EXPECT_NO_THROW(calls.at(name)(rig.board, rig.images[0]))
                << qPrintable(name) << " on a closed board";
        }
    }
}

// Every file in samples/ opens with the code its first comment states, and those that open grab.
TEST(Samples, EachOpensWithItsStatedCode)
{
    // LUMO_SOURCE_DIR must name the folder that contains samples/.
    const QDir samples(QDir(qEnvironmentVariable("LUMO_SOURCE_DIR")).filePath("samples"));
    const QStringList files = samples.entryList({ "*.ini" }, QDir::Files, QDir::Name);
    // Without a minimum, a wrong folder would give an empty list and the loop would pass without
    // testing a file.
    ASSERT_GE(files.size(), 6);
    // The final full stop is part of the pattern: \"Opens with error code -7.\" gives -7, but the
    // same words without the stop don't match.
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
        SimulatedRig rig;
        rig.board.ConfFilePath(samples.filePath(name));
        rig.board.Open();
        EXPECT_EQ(rig.errorCode(), match.captured(1).toInt())
            << qPrintable(name) << ": " << qPrintable(rig.reasons.join(' '));
        // A sample that states a nonzero code has passed once that code is seen, as there is no
        // open board to grab from.
        if (rig.errorCode() != 0)
            continue;
        rig.bindAll();
        EXPECT_EQ(rig.grab(), 0) << qPrintable(name);
    }
}

} // namespace
