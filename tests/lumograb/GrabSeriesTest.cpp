#include "FileSizeLimit.h"
#include "GrabExitStatus.h"
#include "GrabRig.h"
#include "ImageFrame.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <csignal>
#include <gtest/gtest.h>
#include <ostream>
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

// Three of seven sets lose their grab (a source that dropped out): with --keep-going each gets its
// line with the code, the board's reason and the channels it was for, and no files; the series
// goes on to its end, closes the board and ends with status 6 and one line naming the count and
// the first. Catches a series that stops at the first loss, a failed set that saves files or
// loses its line, a reason left on a good set's line, and a status 0 that hides the failures.
TEST(GrabSeriesKeepGoing, FailedSetsGetTheirLinesAndTheSeriesGoesOn)
{
    SeriesRig rig;
    rig.video.grabErrorCodes = { 0, 232, 0, 232, 232, 0, 0 };
    rig.reason = QStringLiteral("Grab failed: channel 1 lost its source; opening it again in 2 s");
    rig.channelSource = [](int32_t channel) { return QStringLiteral("source %1").arg(channel); };
    GrabOptions o = rig.series(7, 0);
    o.channelPosition = 4;
    o.keepGoing = true;

    EXPECT_EQ(rig.run(o), GrabExitStatus::GrabFailed);
    const QList<QJsonObject> lines = rig.sidecar();
    ASSERT_EQ(lines.size(), 7);
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        const bool failed = i == 1 || i == 3 || i == 4;
        EXPECT_EQ(lines[i]["set"].toInt(), i + 1);
        EXPECT_EQ(lines[i]["error_code"].toInt(), failed ? 232 : 0);
        EXPECT_EQ(lines[i]["files"].toArray().size(), failed ? 0 : 4);
        EXPECT_EQ(lines[i]["reason"].toString(QStringLiteral("(none)")),
            failed ? rig.reason : QStringLiteral("(none)"));
        const QJsonArray channels = lines[i]["channels"].toArray();
        ASSERT_EQ(channels.size(), 2);
        EXPECT_EQ(channels[1].toObject()["channel"].toInt(), 1);
        EXPECT_EQ(channels[1].toObject()["source"].toString(), QStringLiteral("source 1"));
        // Without a way to ask, the line claims no state.
        EXPECT_FALSE(channels[1].toObject().contains(QStringLiteral("state")));
    }
    EXPECT_EQ(rig.log.filtered(QStringLiteral("LumoFileAccess1.SaveImage")).size(), 16);
    EXPECT_EQ(rig.errLines(),
        QStringList {
            QStringLiteral("lumograb: 3 of 7 sets failed, the first set 2 with error code 232 (%1); the "
                           "sidecar's lines of the failed sets give each code and reason")
                .arg(rig.reason) });
    EXPECT_EQ(rig.outLines().last(),
        QStringLiteral("recorded 7 sets, 3 of them failed, sidecar ") + rig.sidecarPath());
    EXPECT_EQ(rig.log.calls().last(), QStringLiteral("LumoVideo1.Close"));
}

// What ends a series ends one that keeps going too, and its line adds the sets that failed before:
// a stop signal with its status, a failing image write with status 7 (file system failures always
// end the run). Catches a write failure taken for a failed set and gone on from.
TEST(GrabSeriesKeepGoing, StopsAndFileFailuresStillEndItAndTellTheFailedSets)
{
    const QString failedBefore = QStringLiteral(
        "; before that 1 of %1 sets failed, the first set 2 with error code 232; the sidecar's lines of "
        "the failed sets give each code and reason");
    SeriesRig stopped;
    stopped.video.grabErrorCodes = { 0, 232 };
    stopped.stopAfterGrabs = 2;
    GrabOptions o = stopped.series(10, 0);
    o.keepGoing = true;
    EXPECT_EQ(stopped.run(o), GrabExitStatus::Interrupted);
    EXPECT_EQ(stopped.errLines(),
        QStringList {
            QStringLiteral("lumograb: interrupted after set 2 (SIGINT); every file and sidecar line "
                           "written is complete")
            + failedBefore.arg(2) });
    EXPECT_EQ(stopped.sidecar().size(), 2);

    SeriesRig full;
    full.video.grabErrorCodes = { 0, 232 };
    // Set 1 saves 0..3, set 2 nothing, set 3's first file fails.
    full.writer.failAtSave = 4;
    GrabOptions keepGoing = full.series(10, 0);
    keepGoing.keepGoing = true;
    EXPECT_EQ(full.run(keepGoing), GrabExitStatus::SaveFailed);
    ASSERT_EQ(full.errLines().size(), 1);
    EXPECT_TRUE(full.errLines()[0].endsWith(failedBefore.arg(3))) << full.errText.toStdString();
    EXPECT_EQ(full.grabs(), 3);
    EXPECT_EQ(full.sidecar().size(), 2);
}

struct EarlierCase {
    const char* name;
    // The sidecar at the path before the series; null for none.
    QByteArray earlier;
    SidecarPolicy policy;
    int status;
    // The set number of the series' first line (refused: none).
    int firstSet;
    // A part of the one failure line.
    const char* errPart;
};

class GrabSeriesEarlierSidecar : public ::testing::TestWithParam<EarlierCase> { };

// A series never truncates an earlier sidecar silently: without --append or --overwrite one that
// exists is refused before the board is opened, --append numbers the sets on after its last whole
// line (so the files get names of their own) or refuses one it cannot continue, and --overwrite
// replaces it. Catches a restart that wipes the earlier record, sets numbered from 1 again over
// the earlier files, and a cut-short or foreign last line taken for a set.
TEST_P(GrabSeriesEarlierSidecar, IsRefusedContinuedOrReplaced)
{
    const EarlierCase& c = GetParam();
    SeriesRig rig;
    if (!c.earlier.isNull()) {
        QFile file(rig.sidecarPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.earlier);
    }
    GrabOptions o = rig.series(2, 0);
    o.sidecarPolicy = c.policy;

    EXPECT_EQ(rig.run(o), c.status) << rig.errText.toStdString();
    const QByteArray after = rig.sidecarBytes();
    if (c.status != GrabExitStatus::Success) {
        ASSERT_EQ(rig.errLines().size(), 1);
        EXPECT_TRUE(rig.errLines()[0].contains(QString::fromUtf8(c.errPart))) << rig.errText.toStdString();
        EXPECT_EQ(after, c.earlier);
        EXPECT_EQ(rig.log.calls(), QStringList()) << "refused before the board is touched";
        return;
    }
    const bool kept = c.policy == SidecarPolicy::Append && !c.earlier.isNull();
    EXPECT_EQ(after.startsWith(c.earlier), kept || c.earlier.isEmpty());
    const QList<QJsonObject> lines = rig.sidecar();
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines[lines.size() - 2]["set"].toInt(), c.firstSet);
    EXPECT_EQ(lines.last()["set"].toInt(), c.firstSet + 1);
    EXPECT_EQ(lines.last()["files"].toArray()[3].toString(),
        rig.savePath(QStringLiteral("3_s-%1.bmp").arg(c.firstSet + 1, 6, 10, QLatin1Char('0')).toLatin1()));
    EXPECT_EQ(rig.outLines().last(),
        QStringLiteral("recorded 2 sets%1, sidecar %2")
            .arg(c.firstSet > 1 ? QStringLiteral(" (%1 to %2)").arg(c.firstSet).arg(c.firstSet + 1)
                                : QString(),
                rig.sidecarPath()));
}

INSTANTIATE_TEST_SUITE_P(Sidecars, GrabSeriesEarlierSidecar,
    ::testing::Values(EarlierCase { "NoneIsStartedAfresh", QByteArray(), SidecarPolicy::New, 0, 1, "" },
        EarlierCase { "AnEarlierOneIsRefused", "{\"set\":1}\n", SidecarPolicy::New,
            GrabExitStatus::SidecarRefused, 0,
            "of an earlier series exists; --append adds to it, --overwrite replaces it" },
        EarlierCase {
            "AnEmptyOneIsRefusedToo", "", SidecarPolicy::New, GrabExitStatus::SidecarRefused, 0, "exists" },
        EarlierCase { "OverwriteReplacesIt", "{\"set\":1}\n{\"set\":2}\n{\"set\":3}\n",
            SidecarPolicy::Overwrite, 0, 1, "" },
        EarlierCase { "AppendNumbersOnAfterTheLastLine", "{\"set\":11}\n{\"error_code\":0,\"set\":12}\n",
            SidecarPolicy::Append, 0, 13, "" },
        EarlierCase { "AppendToAnEmptyOneStartsAtOne", "", SidecarPolicy::Append, 0, 1, "" },
        EarlierCase { "AppendWithoutOneStartsAtOne", QByteArray(), SidecarPolicy::Append, 0, 1, "" },
        EarlierCase { "AppendRefusesALastLineCutShort", "{\"set\":1}\n{\"set\":2,\"fra",
            SidecarPolicy::Append, GrabExitStatus::SidecarRefused, 0, "its last line is cut short" },
        EarlierCase { "AppendRefusesALastLineNotJson", "{\"set\":1}\nset 2 done\n", SidecarPolicy::Append,
            GrabExitStatus::SidecarRefused, 0, "its last line is not valid JSON" },
        EarlierCase { "AppendRefusesALastLineWithoutASet", "{\"set\":1}\n{\"time\":\"x\"}\n",
            SidecarPolicy::Append, GrabExitStatus::SidecarRefused, 0, "its last line has no set number" },
        EarlierCase { "AppendRefusesASetThatIsNoWholeNumber", "{\"set\":2.5}\n", SidecarPolicy::Append,
            GrabExitStatus::SidecarRefused, 0, "its last line has no set number" }),
    [](const auto& row) { return std::string(row.param.name); });

// An appended line that fits only half way is cut back to where the earlier series' lines end,
// not to where the new series began writing. Catches a cut that wipes the earlier record.
TEST(GrabSeries, AppendedLineCutOffKeepsTheEarlierLines)
{
    SeriesRig earlier;
    ASSERT_EQ(earlier.run(earlier.series(2, 0)), GrabExitStatus::Success);
    const QByteArray before = earlier.sidecarBytes();
    const qsizetype lineBytes = before.size() / 2;

    SeriesRig rig;
    QFile::remove(rig.sidecarPath());
    ASSERT_TRUE(QFile::copy(earlier.sidecarPath(), rig.sidecarPath()));
    GrabOptions o = rig.series(10, 0);
    o.sidecarPolicy = SidecarPolicy::Append;
    int status = -1;
    {
        const FileSizeLimit limit(static_cast<rlim_t>(before.size() + lineBytes + lineBytes / 2));
        status = rig.run(o);
    }
    EXPECT_EQ(status, GrabExitStatus::SaveFailed);
    EXPECT_TRUE(rig.errText.contains(QStringLiteral("Cannot write the line of set 4")))
        << rig.errText.toStdString();
    const QByteArray after = rig.sidecarBytes();
    EXPECT_TRUE(after.startsWith(before));
    EXPECT_EQ(after.count('\n'), 3);
    EXPECT_EQ(rig.sidecar().last()["set"].toInt(), 3);
}

// Publishes a frame into each channel of the pair CH0-1 on every grab but the failing ones, grab n's
// frames taken n ms (channel 0) and n + 0.5 ms (channel 1) before the grab returns.
class FramingVideo : public ClockedVideo {
public:
    FramingVideo(CallLog& log, RunClock& clock, FakeImage* images)
        : ClockedVideo(log, clock)
        , m_clock(clock)
        , m_images(images)
    {
    }
    QList<int> failingGrabs;

    void Grab() override
    {
        ClockedVideo::Grab();
        const int n = static_cast<int>(grabStartsUs.size());
        if (failingGrabs.contains(n))
            return;
        for (int channel = 0; channel < 2; ++channel) {
            auto frame = std::make_shared<ImageFrame>(*ImageFrame::black(4, 4));
            frame->captureTimeUs = m_clock.nowUs - int64_t { n } * 1000 - int64_t { channel } * 500;
            m_images[channel].setFrame(frame);
        }
    }

private:
    RunClock& m_clock;
    FakeImage* m_images;
};

// Each line carries the evidence of the channels its grab was for: the state after the grab, the
// frames received and dropped since the previous set's grab (for set 1 since the series began,
// and all of a counter that started afresh), and each captured frame's age at the grab; a failed
// set keeps its channels' evidence and names no frame. Catches counters since the Open written
// as they stand, differences taken against the wrong set, and an age from the grab's start.
TEST(GrabSeries, LinesCarryEachChannelsEvidence)
{
    SeriesRig rig;
    FramingVideo video(rig.log, rig.clock, rig.images);
    video.failingGrabs = { 3 };
    video.grabErrorCodes = { 0, 0, 232, 0 };
    const auto grabs = [&video] { return static_cast<uint64_t>(video.grabStartsUs.size()); };
    rig.channelHealth = [&](int32_t channel) {
        const uint64_t n = grabs();
        ChannelHealth health;
        health.state = channel == 0 && n == 3 ? ChannelHealth::State::Reopening : ChannelHealth::State::Live;
        if (health.state == ChannelHealth::State::Reopening)
            health.detail = QStringLiteral("source lost (EOS); opening it again in 2 s");
        if (channel == 0) {
            health.framesReceived = 100 + 3 * n;
            health.framesDropped = 5 + (n >= 2 ? 4 : 0);
        } else {
            // Its source was opened again during grab 3, counting from there.
            health.framesReceived = n < 3 ? 50 + 2 * n : 1 + 2 * (n - 3);
        }
        return health;
    };
    GrabOptions o = rig.series(4, 0);
    o.channelPosition = 4;
    o.keepGoing = true;
    EXPECT_EQ(rig.run(o, video), GrabExitStatus::GrabFailed) << rig.errText.toStdString();

    struct Expected {
        const char* state0;
        double received0, dropped0, received1;
    };
    const Expected expected[]
        = { { "live", 3, 0, 2 }, { "live", 3, 4, 2 }, { "reopening", 3, 0, 1 }, { "live", 3, 0, 2 } };
    const QList<QJsonObject> lines = rig.sidecar();
    ASSERT_EQ(lines.size(), 4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const QJsonArray channels = lines[i]["channels"].toArray();
        ASSERT_EQ(channels.size(), 2);
        const QJsonObject first = channels[0].toObject();
        const QJsonObject second = channels[1].toObject();
        EXPECT_EQ(first["state"].toString(), QLatin1String(expected[i].state0));
        // Why, where the board says: only with the state that needs it.
        EXPECT_EQ(first["detail"].toString(QStringLiteral("(none)")),
            i == 2 ? QStringLiteral("source lost (EOS); opening it again in 2 s") : QStringLiteral("(none)"));
        EXPECT_EQ(first["frames_received"].toDouble(), expected[i].received0);
        EXPECT_EQ(first["frames_dropped"].toDouble(), expected[i].dropped0);
        EXPECT_EQ(second["state"].toString(), QStringLiteral("live"));
        EXPECT_EQ(second["frames_received"].toDouble(), expected[i].received1);
        EXPECT_EQ(second["frames_dropped"].toDouble(), 0.0);
        const QJsonArray frames = lines[i]["frames"].toArray();
        if (i == 2) {
            EXPECT_TRUE(frames.isEmpty());
            continue;
        }
        ASSERT_EQ(frames.size(), 2);
        EXPECT_EQ(frames[0].toObject()["age_ms"].toDouble(), i + 1.0);
        EXPECT_EQ(frames[1].toObject()["age_ms"].toDouble(), i + 1.5);
    }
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

namespace {

struct OverlapCase {
    const char* name;
    std::function<void(SeriesRig&, GrabOptions&)> arrange;
    // Whether set 1 is good and set 2 grabbed, so that the two overlap.
    bool overlaps = true;
};

class GrabSeriesOverlap : public ::testing::TestWithParam<OverlapCase> { };

// What a run reported, its folder written as DIR, so that two rigs' runs compare.
struct Reported {
    int status = 0;
    QString out;
    QString err;
    QByteArray sidecar;
    QStringList filePaths;

    bool operator==(const Reported& other) const
    {
        return status == other.status && out == other.out && err == other.err && sidecar == other.sidecar
            && filePaths == other.filePaths;
    }
};

void PrintTo(const Reported& reported, std::ostream* os)
{
    *os << "status " << reported.status << "\nout:\n"
        << reported.out.toStdString() << "err:\n"
        << reported.err.toStdString() << "sidecar:\n"
        << reported.sidecar.toStdString();
}

Reported runIn(SetWriting::Mode mode, const OverlapCase& row, SeriesRig& r)
{
    r.environment.setWriting = mode;
    GrabOptions o = r.series(4, 0);
    row.arrange(r, o);
    Reported reported;
    reported.status = r.run(o);
    const QString folder = r.folder.path();
    reported.out = QString(r.outText).replace(folder, QStringLiteral("DIR"));
    reported.err = QString(r.errText).replace(folder, QStringLiteral("DIR"));
    reported.sidecar = r.sidecarBytes().replace(folder.toUtf8(), "DIR");
    for (const QString& path : r.log.filtered(QStringLiteral("LumoFileAccess1.FilePath")))
        reported.filePaths << QString(path).replace(folder, QStringLiteral("DIR"));
    return reported;
}

// A set written while the next is grabbed reports exactly as sets written one after the other:
// the same status, output lines in the same order, the same failure line, the same sidecar and
// the same files. Catches a line of the next set printed before the failure of the one before, a
// failure reported a set late or not at all, lines out of order, a set left unwritten at a stop.
// The overlapped order is seen too: the next grab comes before the set's files.
TEST_P(GrabSeriesOverlap, ReportsAsSetsWrittenOneAfterTheOther)
{
    SeriesRig plain;
    const Reported atOnce = runIn(SetWriting::Mode::AtOnce, GetParam(), plain);
    SeriesRig overlapped;
    const Reported atFinish = runIn(SetWriting::Mode::AtFinish, GetParam(), overlapped);
    EXPECT_EQ(atFinish, atOnce);

    if (GetParam().overlaps) {
        const QStringList calls = overlapped.log.calls();
        const qsizetype firstSave = calls.indexOf(QStringLiteral("LumoFileAccess1.SaveImage(LumoImage(?))"));
        const qsizetype secondGrab = calls.indexOf(
            QStringLiteral("LumoVideo1.Grab"), calls.indexOf(QStringLiteral("LumoVideo1.Grab")) + 1);
        ASSERT_GE(firstSave, 0);
        EXPECT_LT(secondGrab, firstSave) << "set 1 was not written beside the grab of set 2";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, GrabSeriesOverlap,
    ::testing::Values(OverlapCase { "GoodSets", [](SeriesRig&, GrabOptions&) {} },
        // Set 2's second file fails: set 2's first file is put in place and printed, no line.
        OverlapCase {
            "AFileOfTheSecondSetFails", [](SeriesRig& rig, GrabOptions&) { rig.writer.failAtSave = 5; } },
        OverlapCase {
            "TheLastSetsFileFails", [](SeriesRig& rig, GrabOptions&) { rig.writer.failAtSave = 15; } },
        OverlapCase { "KeepGoingPastFailedGrabs",
            [](SeriesRig& rig, GrabOptions& o) {
                rig.video.grabErrorCodes = { 0, 232, 0, 0 };
                o.keepGoing = true;
            } },
        OverlapCase { "KeepGoingThenAFileFails",
            [](SeriesRig& rig, GrabOptions& o) {
                rig.video.grabErrorCodes = { 0, 232 };
                rig.writer.failAtSave = 4;
                o.keepGoing = true;
            } },
        OverlapCase { "AGrabErrorEndsTheSeries",
            [](SeriesRig& rig, GrabOptions&) {
                rig.video.grabErrorCodes = { 0, 0, 290 };
            } },
        OverlapCase { "StopSignalAfterTwoSets",
            [](SeriesRig& rig, GrabOptions& o) {
                rig.stopAfterGrabs = 2;
                o.everyMs = 100;
            } },
        // Grab 2 throws while set 1 is written, and set 1's file fails: that failure comes first.
        OverlapCase { "TheNextGrabThrowsWhileAFileFails",
            [](SeriesRig& rig, GrabOptions&) {
                rig.writer.failAtSave = 1;
                rig.video.grabUs = [&rig](int n) {
                    if (n == 1)
                        rig.video.failures.fail(QStringLiteral("Grab"));
                    return int64_t { 30000 };
                };
            },
            false },
        OverlapCase { "TheNextGrabThrows",
            [](SeriesRig& rig, GrabOptions&) {
                rig.video.grabUs = [&rig](int n) {
                    if (n == 2)
                        rig.video.failures.fail(QStringLiteral("Grab"));
                    return int64_t { 30000 };
                };
            } },
        OverlapCase { "StatsLines", [](SeriesRig&, GrabOptions& o) { o.stats = true; } }),
    [](const auto& row) { return std::string(row.param.name); });

// Records the capture time of the frame each save is given, as the file would hold it.
class FrameRecordingWriter : public LumoFileAccess {
public:
    std::vector<int64_t> captureTimesUs;

    void FilePath(const QString&) override { }
    void SaveImage(LumoImage& image) override
    {
        captureTimesUs.push_back(image.frame() ? image.frame()->captureTimeUs : -1);
    }
};

// A set written while the board grabs the next holds its own frames: each set's file of channel 0
// is its own grab's frame, which the next grab has replaced in the channel's image meanwhile.
// Catches a set saved from the images, which then hold the next set's frames.
TEST(GrabSeries, AnOverlappedSetWritesItsOwnFrames)
{
    SeriesRig rig;
    rig.environment.setWriting = SetWriting::Mode::AtFinish;
    rig.video.grabUs = [&rig](int n) {
        auto frame = std::make_shared<ImageFrame>(*rig.images[0].frame());
        frame->captureTimeUs = n;
        rig.images[0].setFrame(frame);
        return int64_t { 30000 };
    };
    FrameRecordingWriter writer;
    GrabComponents c = rig.components();
    const GrabComponents components { c.video, c.images, writer, c.counter, c.sleeper, c.deviceReason,
        c.channelSource, c.channelHealth };
    QTextStream out(&rig.outText);
    QTextStream err(&rig.errText);
    ASSERT_EQ(GrabRun(components, out, err, rig.environment).run(rig.series(3, 0)), GrabExitStatus::Success)
        << rig.errText.toStdString();
    ASSERT_EQ(writer.captureTimesUs.size(), 12u);
    for (size_t set = 0; set < 3; ++set)
        EXPECT_EQ(writer.captureTimesUs[set * 4], static_cast<int64_t>(set + 1)) << "set " << set + 1;
    const QList<QJsonObject> lines = rig.sidecar();
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[2]["frames"].toArray()[0].toObject()["capture_time_us"].toInt(), 3);
}

} // namespace
