#include "FileSizeLimit.h"
#include "GrabExitStatus.h"
#include "GrabRig.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <vector>

namespace {

// A series on the recording fakes and the rig's clock: a grab takes 30 ms unless a test says
// otherwise, a sleep as long as it asks, and a stop signal comes once stopAfterGrabs grabs have run.
struct SeriesRig : GrabRig {
    int stopAfterGrabs = -1;
    int signal = SIGINT;

    SeriesRig()
    {
        stopSignal = [this] { return stopAfterGrabs >= 0 && grabs() >= stopAfterGrabs ? signal : 0; };
    }
    int64_t grabs() const { return static_cast<int64_t>(video.grabStartsUs.size()); }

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
    QString sidecarPath() const { return savePath("s.jsonl"); }
    QByteArray sidecarBytes() const
    {
        QFile file(sidecarPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QList<QJsonObject> sidecar() const
    {
        QList<QJsonObject> lines;
        for (const QByteArray& line : sidecarBytes().split('\n'))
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

struct GridCase {
    const char* name;
    int32_t everyMs;
    // How long grab n (from 1) takes, in microseconds.
    std::vector<int64_t> grabsUs;
    // How long a sleep that asks for some microseconds takes.
    std::function<int64_t(int64_t)> sleepsFor;
    // When each set's grab starts, in microseconds from the series' start, and the slots its line
    // says were missed before it.
    std::vector<int64_t> startsUs;
    std::vector<int> missed;
};

class GrabSeriesGrid : public ::testing::TestWithParam<GridCase> { };

// --every keeps a fixed grid from the series' start on the monotonic clock, whatever each set
// takes: catches sets counted from the previous one (a set's own time adds up, 0.7 ms a set was
// 8 s behind after ten minutes), sleeps rounded up to whole milliseconds, an overrun made up with
// sets back to back, or a late set not said so in its line.
TEST_P(GrabSeriesGrid, SetsKeepToTheGrid)
{
    const GridCase& grid = GetParam();
    SeriesRig rig;
    rig.video.grabUs = [&grid](int n) { return grid.grabsUs[static_cast<size_t>(n - 1)]; };
    if (grid.sleepsFor)
        rig.clock.sleepsFor = grid.sleepsFor;
    ASSERT_EQ(rig.run(rig.series(static_cast<int32_t>(grid.startsUs.size()), grid.everyMs)),
        GrabExitStatus::Success)
        << rig.errText.toStdString();

    std::vector<int64_t> starts;
    for (const int64_t start : rig.video.grabStartsUs)
        starts.push_back(start - rig.video.grabStartsUs.front());
    EXPECT_EQ(starts, grid.startsUs);
    std::vector<int> missed;
    for (const QJsonObject& line : rig.sidecar())
        missed.push_back(line["missed_slots"].toInt(-1));
    EXPECT_EQ(missed, grid.missed);
    // A stop signal is heard within a step of any wait.
    for (const int64_t sleep : rig.clock.sleepsUs)
        EXPECT_LE(sleep, 50000);
}

constexpr int64_t kMs = 1000;

INSTANTIATE_TEST_SUITE_P(Grids, GrabSeriesGrid,
    ::testing::Values(
        // Short sets start on the grid to the microsecond, not 0.7 ms later each.
        GridCase { "ShortSetsStayOnTheGrid", 50, std::vector<int64_t>(6, 700), {},
            { 0, 50 * kMs, 100 * kMs, 150 * kMs, 200 * kMs, 250 * kMs }, { 0, 0, 0, 0, 0, 0 } },
        // Set 2 takes 120 ms of its 50 ms slot: set 3 starts at once in slot 3, slot 2 missed; set 4
        // is back on the grid; a set that ends exactly on a slot's start is on time.
        GridCase { "AnOverrunStartsAtOnceAndCountsTheMissedSlots", 50,
            { 700, 120 * kMs, 700, 50 * kMs, 700, 700 }, {},
            { 0, 50 * kMs, 170 * kMs, 200 * kMs, 250 * kMs, 300 * kMs }, { 0, 0, 1, 0, 0, 0 } },
        // Every sleep ends 80 us late, as the system's timers do: each set is 80 us late, no more.
        GridCase { "LateWakeUpsDoNotAddUp", 50, std::vector<int64_t>(5, 700),
            [](int64_t asked) { return asked + 80; },
            { 0, 50 * kMs + 80, 100 * kMs + 80, 150 * kMs + 80, 200 * kMs + 80 }, { 0, 0, 0, 0, 0 } },
        // The clock jumps 3.5 slots during the first sleep (the process stood still): set 2 starts
        // at once in slot 4 with slots 1 to 3 missed, and set 3 is on the grid again.
        GridCase { "AClockJumpDuringAWaitMissesSlots", 20, std::vector<int64_t>(3, 1000),
            [jumped = false](int64_t asked) mutable {
                const int64_t took = jumped ? asked : asked + 70 * kMs;
                jumped = true;
                return took;
            },
            { 0, 90 * kMs, 100 * kMs }, { 0, 3, 0 } },
        // A wait longer than the step is cut into steps and still ends on the slot.
        GridCase { "LongWaitsInShortSteps", 1000, std::vector<int64_t>(3, 30 * kMs), {},
            { 0, 1000 * kMs, 2000 * kMs }, { 0, 0, 0 } },
        // Without --every the sets follow back to back and none is missed.
        GridCase {
            "BackToBack", 0, std::vector<int64_t>(3, 30 * kMs), {}, { 0, 30 * kMs, 60 * kMs }, { 0, 0, 0 } }),
    [](const auto& row) { return std::string(row.param.name); });

// --for alone bounds the series by time: no set starts at or after the end.
TEST(GrabSeries, ForSecondsEndsTheSeries)
{
    SeriesRig rig;
    ASSERT_EQ(rig.run(rig.series(std::nullopt, 250, 1)), GrabExitStatus::Success)
        << rig.errText.toStdString();
    EXPECT_EQ(rig.sidecar().size(), 4);
}

struct StopCase {
    int signal;
    int status;
    const char* name;
};

class GrabSeriesStop : public ::testing::TestWithParam<StopCase> { };

// A stop signal between sets ends the run with its status and one line, after the set under way is
// whole (its four files and its line); SIGTERM and SIGHUP as SIGINT. Catches a signal that stops
// nothing, or ends the series in the middle of a set.
TEST_P(GrabSeriesStop, StopsAfterAWholeSet)
{
    SeriesRig rig;
    rig.stopAfterGrabs = 2;
    rig.signal = GetParam().signal;
    EXPECT_EQ(rig.run(rig.series(1000, 100)), GetParam().status);
    EXPECT_EQ(rig.sidecar().size(), 2);
    EXPECT_EQ(rig.log.filtered(QStringLiteral("LumoFileAccess1.SaveImage")).size(), 8);
    EXPECT_EQ(rig.errLines(),
        QStringList { QStringLiteral("lumograb: interrupted after set 2 (%1); every file and sidecar line "
                                     "written is complete")
                          .arg(QLatin1String(GetParam().name)) });
    EXPECT_EQ(rig.log.calls().last(), QStringLiteral("LumoVideo1.Close"));
}

INSTANTIATE_TEST_SUITE_P(Signals, GrabSeriesStop,
    ::testing::Values(StopCase { SIGINT, GrabExitStatus::Interrupted, "SIGINT" },
        StopCase { SIGTERM, GrabExitStatus::Terminated, "SIGTERM" },
        StopCase { SIGHUP, GrabExitStatus::HungUp, "SIGHUP" }),
    [](const auto& row) { return std::string(row.param.name); });

// A signal during a long wait ends it within a step, and one that came before the first set starts
// none; a run of --grabs stops the same way.
TEST(GrabSeries, StopDuringAWaitOrBeforeTheFirstSetStartsNoSet)
{
    SeriesRig waiting;
    int64_t signalUs = 0;
    waiting.stopSignal = [&] {
        if (waiting.grabs() == 1 && signalUs == 0)
            signalUs = waiting.clock.nowUs + 200000;
        return signalUs != 0 && waiting.clock.nowUs >= signalUs ? SIGTERM : 0;
    };
    EXPECT_EQ(waiting.run(waiting.series(10, 60000)), GrabExitStatus::Terminated);
    EXPECT_EQ(waiting.grabs(), 1);
    EXPECT_LE(waiting.clock.nowUs, signalUs + 50000);

    SeriesRig early;
    early.stopAfterGrabs = 0;
    early.signal = SIGHUP;
    EXPECT_EQ(early.run(early.series(10, 0)), GrabExitStatus::HungUp);
    EXPECT_EQ(early.grabs(), 0);
    EXPECT_TRUE(early.sidecar().isEmpty());
    EXPECT_TRUE(
        early.errText.startsWith(QStringLiteral("lumograb: interrupted before the first set (SIGHUP)")))
        << early.errText.toStdString();

    SeriesRig grabs;
    grabs.stopAfterGrabs = 3;
    grabs.signal = SIGTERM;
    GrabOptions o = grabs.options();
    o.grabs = 10;
    EXPECT_EQ(grabs.run(o), GrabExitStatus::Terminated);
    EXPECT_EQ(grabs.grabs(), 3);
    EXPECT_TRUE(grabs.errText.startsWith(QStringLiteral("lumograb: interrupted after grab 3 (SIGTERM)")))
        << grabs.errText.toStdString();
}

// The line of set 3 fits only half way (the images are the fakes', so the sidecar is the only file
// written): the series stops there with status 7 and the system's reason, and the sidecar holds
// the two whole lines before it, nothing of the third. Catches a last line cut short and an
// "Unknown error".
TEST(GrabSeries, SidecarLineThatFitsHalfWayIsCutOffAndEndsTheSeries)
{
    qsizetype lineBytes = 0;
    {
        SeriesRig measure;
        ASSERT_EQ(measure.run(measure.series(1, 0)), GrabExitStatus::Success);
        lineBytes = measure.sidecarBytes().size();
    }
    SeriesRig rig;
    int status = -1;
    {
        const FileSizeLimit limit(static_cast<rlim_t>(2 * lineBytes + lineBytes / 2));
        status = rig.run(rig.series(10, 0));
    }
    EXPECT_EQ(status, GrabExitStatus::SaveFailed);
    EXPECT_EQ(rig.errLines(),
        QStringList { QStringLiteral("lumograb: writing the sidecar failed: Cannot write the line of set 3 "
                                     "(File too large): %1 (error 61)")
                          .arg(rig.sidecarPath()) });
    const QByteArray bytes = rig.sidecarBytes();
    EXPECT_EQ(bytes.count('\n'), 2);
    EXPECT_TRUE(bytes.endsWith('\n')) << bytes.toStdString();
    ASSERT_EQ(rig.sidecar().size(), 2);
    EXPECT_EQ(rig.sidecar()[1]["set"].toInt(), 2);
    EXPECT_EQ(rig.grabs(), 3);
    EXPECT_EQ(rig.log.calls().last(), QStringLiteral("LumoVideo1.Close"));
}

struct VanishCase {
    const char* name;
    // Done during grab 3, to the series saving into FOLDER/out/s.bmp.
    std::function<void(const QString& out)> vanish;
    const char* what;
    const char* why;
};

class GrabSeriesVanish : public ::testing::TestWithParam<VanishCase> { };

// A sidecar or save folder that goes away while the series runs ends it with status 7 at the next
// set, naming it and what became of it. Catches lines written on into an unlinked file for
// thousands of sets, and a series that follows a new folder of the old name.
TEST_P(GrabSeriesVanish, EndsTheSeriesAtTheNextSet)
{
    SeriesRig rig;
    const QString out = rig.folder.filePath(QStringLiteral("out"));
    ASSERT_TRUE(QDir().mkdir(out));
    rig.video.grabUs = [&](int n) {
        if (n == 3)
            GetParam().vanish(out);
        return int64_t { 30000 };
    };
    GrabOptions o = rig.series(100, 0);
    o.savePath = out + QStringLiteral("/s.bmp");

    EXPECT_EQ(rig.run(o), GrabExitStatus::SaveFailed);
    const QString named = QString::fromLatin1(GetParam().what).replace(QStringLiteral("OUT"), out);
    EXPECT_EQ(rig.errLines(),
        QStringList { QStringLiteral("lumograb: %1 %2 while the series ran; stopped after set 3")
                          .arg(named, QLatin1String(GetParam().why)) });
    EXPECT_EQ(rig.grabs(), 3);
}

INSTANTIATE_TEST_SUITE_P(Vanished, GrabSeriesVanish,
    ::testing::Values(
        VanishCase { "SidecarRemoved", [](const QString& out) { QFile::remove(out + "/s.jsonl"); },
            "the sidecar \"OUT/s.jsonl\"", "was removed" },
        VanishCase { "SidecarMovedAway",
            [](const QString& out) { QFile::rename(out + "/s.jsonl", out + "/kept.jsonl"); },
            "the sidecar \"OUT/s.jsonl\"", "was moved away" },
        VanishCase { "SidecarReplaced",
            [](const QString& out) {
                QFile::rename(out + "/s.jsonl", out + "/kept.jsonl");
                QFile(out + "/s.jsonl").open(QIODevice::WriteOnly);
            },
            "the sidecar \"OUT/s.jsonl\"", "was replaced" },
        VanishCase { "FolderRemoved", [](const QString& out) { QDir(out).removeRecursively(); },
            "the folder \"OUT\" of --save", "was removed" },
        VanishCase { "FolderMovedAway", [](const QString& out) { QDir().rename(out, out + "-kept"); },
            "the folder \"OUT\" of --save", "was moved away" },
        VanishCase { "FolderReplaced",
            [](const QString& out) {
                QDir().rename(out, out + "-kept");
                QDir().mkdir(out);
            },
            "the folder \"OUT\" of --save", "was replaced" }),
    [](const auto& row) { return std::string(row.param.name); });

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
