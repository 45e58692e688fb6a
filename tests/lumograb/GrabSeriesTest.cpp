#include "GrabExitStatus.h"
#include "GrabRig.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

// A series on the recording fakes with a clock of its own: a grab takes 30 ms, a sleep as long as
// it asks, and the operator's SIGINT comes once stopAfterGrabs grabs have run.
struct SeriesRig : GrabRig {
    int64_t nowUs = 1000000;
    int stopAfterGrabs = -1;

    SeriesRig()
    {
        environment.monotonicUs
            = [this] { return nowUs + int64_t { sleeper.total } * 1000 + grabs() * 30000; };
        environment.wallClockUs = [this] { return environment.monotonicUs() + 1798000000000000; };
        environment.stopRequested = [this] { return stopAfterGrabs >= 0 && grabs() >= stopAfterGrabs; };
    }
    int64_t grabs() const { return log.filtered(QStringLiteral("LumoVideo1.Grab")).size(); }

    GrabOptions series(
        std::optional<int32_t> sets, int32_t everyMs, std::optional<int32_t> forSeconds = {}) const
    {
        GrabOptions o = options();
        o.seriesSets = sets;
        o.everyMs = everyMs;
        o.forSeconds = forSeconds;
        o.savePath = savePath("s.bmp");
        return o;
    }
    QList<QJsonObject> sidecar() const
    {
        QFile file(savePath("s.jsonl"));
        QList<QJsonObject> lines;
        if (!file.open(QIODevice::ReadOnly))
            return lines;
        for (const QByteArray& line : file.readAll().split('\n'))
            if (!line.isEmpty())
                lines.append(QJsonDocument::fromJson(line).object());
        return lines;
    }
};

// Catches a series that overwrites its own files (numbers repeated or missing), a sidecar line
// per set lost, and settings recorded that the board was not given.
TEST(GrabSeries, EverySetItsOwnFilesAndOneSidecarLine)
{
    SeriesRig rig;
    rig.video.binLevel = 77;
    GrabOptions o = rig.series(3, 0);
    o.channelPosition = 5;
    o.triggerMode = 1;

    ASSERT_EQ(rig.run(o), GrabExitStatus::Success) << rig.errText.toStdString();
    QStringList expectedPaths;
    for (int set = 1; set <= 3; ++set)
        for (int channel = 0; channel < 4; ++channel)
            expectedPaths << QStringLiteral("LumoFileAccess1.FilePath=")
                    + rig.savePath(QStringLiteral("%1_s-%2.bmp")
                                       .arg(channel)
                                       .arg(set, 6, 10, QLatin1Char('0'))
                                       .toLatin1());
    EXPECT_EQ(rig.log.filtered(QStringLiteral("LumoFileAccess1.FilePath")), expectedPaths);
    const QList<QJsonObject> lines = rig.sidecar();
    ASSERT_EQ(lines.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(lines[i]["set"].toInt(), i + 1);
        EXPECT_EQ(lines[i]["channel_mode"].toInt(), 2);
        EXPECT_EQ(lines[i]["channel"].toInt(), 2);
        EXPECT_EQ(lines[i]["trigger_mode"].toInt(), 1);
        EXPECT_EQ(lines[i]["bin_level"].toInt(), 77);
        EXPECT_EQ(lines[i]["board_type"].toInt(), 6);
        EXPECT_EQ(lines[i]["files"].toArray().size(), 4);
    }
    EXPECT_EQ(rig.outLines().last(), QStringLiteral("recorded 3 sets, sidecar ") + rig.savePath("s.jsonl"));
}

// --every counts from the start of the previous grab, so a 30 ms grab leaves 70 ms to wait, in
// steps short enough for SIGINT to be heard; catches an interval counted from the grab's end.
TEST(GrabSeries, EveryCountsFromThePreviousGrabsStart)
{
    SeriesRig rig;
    ASSERT_EQ(rig.run(rig.series(3, 100)), GrabExitStatus::Success) << rig.errText.toStdString();
    EXPECT_EQ(rig.sleeper.total, GrabRun::kSettleMs + 2 * 70);
    for (const QString& sleep : rig.log.filtered(QStringLiteral("Sleep("))) {
        const int ms = sleep.mid(6).chopped(1).toInt();
        if (ms != GrabRun::kSettleMs) {
            EXPECT_LE(ms, 50) << sleep.toStdString();
        }
    }
    const QList<QJsonObject> lines = rig.sidecar();
    ASSERT_EQ(lines.size(), 3);
    EXPECT_LT(lines[0]["time"].toString(), lines[1]["time"].toString());
    EXPECT_LT(lines[1]["time"].toString(), lines[2]["time"].toString());
}

// --for alone bounds the series by time: no set starts at or after the end.
TEST(GrabSeries, ForSecondsEndsTheSeries)
{
    SeriesRig rig;
    ASSERT_EQ(rig.run(rig.series(std::nullopt, 250, 1)), GrabExitStatus::Success)
        << rig.errText.toStdString();
    EXPECT_EQ(rig.sidecar().size(), 4);
}

// SIGINT between sets ends the run with status 130 and one line, after the set under way is whole:
// its four files and its line.
TEST(GrabSeries, InterruptStopsAfterAWholeSet)
{
    SeriesRig rig;
    rig.stopAfterGrabs = 2;
    EXPECT_EQ(rig.run(rig.series(1000, 100)), GrabExitStatus::Interrupted);
    EXPECT_EQ(rig.sidecar().size(), 2);
    EXPECT_EQ(rig.log.filtered(QStringLiteral("LumoFileAccess1.SaveImage")).size(), 8);
    ASSERT_EQ(rig.errLines().size(), 1);
    EXPECT_TRUE(rig.errLines()[0].startsWith(QStringLiteral("lumograb: interrupted after set 2")))
        << rig.errText.toStdString();
    EXPECT_EQ(rig.log.calls().last(), QStringLiteral("LumoVideo1.Close"));
}

// A failed grab is recorded with its code and no files, and ends the series like any grab error.
TEST(GrabSeries, GrabErrorGetsItsLineAndEndsTheSeries)
{
    SeriesRig rig;
    rig.video.grabErrorCodes = { 0, 290 };
    EXPECT_EQ(rig.run(rig.series(5, 0)), GrabExitStatus::GrabFailed);
    const QList<QJsonObject> lines = rig.sidecar();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[1]["error_code"].toInt(), 290);
    EXPECT_TRUE(lines[1]["files"].toArray().isEmpty());
    EXPECT_EQ(rig.log.filtered(QStringLiteral("LumoFileAccess1.SaveImage")).size(), 4);
}

// On a terminal the set lines give way to one line rewritten in place, ended before the summary.
TEST(GrabSeries, TerminalShowsOneUpdatingLine)
{
    SeriesRig rig;
    rig.environment.outputIsTerminal = true;
    ASSERT_EQ(rig.run(rig.series(3, 0)), GrabExitStatus::Success);
    EXPECT_EQ(rig.outText.count(QLatin1Char('\r')), 3);
    EXPECT_EQ(rig.outText.count(QLatin1Char('\n')), 2) << rig.outText.toStdString();
    EXPECT_FALSE(rig.outText.contains(QStringLiteral("saved ")));
    EXPECT_TRUE(rig.outText.contains(QStringLiteral("\rset 3 of 3: error code 0")));
}

} // namespace
