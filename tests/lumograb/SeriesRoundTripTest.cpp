#include "GrabExitStatus.h"
#include "LumograbProcess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// How much longer a replayed gap may be than the recorded one: a replay grab that asks after its
// set was due gets it at once, so that gap grows by the delay (a loaded machine's scheduling).
constexpr double kLateToleranceUs = 200000;

struct RoundTrip {
    const char* name;
    QByteArray board;
    QStringList settings; // the channel position (a pair of the board) and the image type
    const char* extension;
};

// The capture times of each line's frames, by channel.
QList<QMap<int, double>> captureTimes(const QList<QJsonObject>& lines)
{
    QList<QMap<int, double>> times;
    for (const QJsonObject& line : lines) {
        QMap<int, double> frames;
        for (const QJsonValue frame : line["frames"].toArray())
            frames.insert(frame["channel"].toInt(), frame["capture_time_us"].toDouble());
        times.append(frames);
    }
    return times;
}

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class SeriesRoundTrip : public ::testing::TestWithParam<RoundTrip> { };

// A series recorded by lumograb from a board, replayed through lumograb from nothing but a
// configuration file naming its sidecar, and recorded again the same way: every file of the
// replay must be the recorded file byte for byte, every gap between sets and within a pair the
// recorded one (a gap no shorter, and longer only by a late grab), and the grab after the last
// set fails with the end's code. Catches a replay that is not pixel for pixel (levels moved, a
// binarized plane cut again differently, a channel or set swapped), that drops or repeats a set,
// or that plays faster than recorded.
TEST_P(SeriesRoundTrip, ReplayGivesTheRecordedFilesAndGaps)
{
    constexpr int kSets = 20;
    const RoundTrip& c = GetParam();
    QTemporaryDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkpath("recorded") && QDir(folder.path()).mkpath("replayed"));
    const QString extension = QString::fromLatin1(c.extension);

    const Finished recorded = runLumograb(folder, c.board,
        QStringList { "--series", QString::number(kSets), "--every", "20", "--save",
            folder.filePath("recorded/s" + extension) }
            + c.settings);
    ASSERT_EQ(recorded.status, GrabExitStatus::Success) << recorded.err.toStdString();

    const Finished replayed = runLumograb(folder, "[replay]\nseries=recorded/s.jsonl\nat_end=stop\n",
        QStringList {
            "--series", QString::number(kSets + 1), "--save", folder.filePath("replayed/r" + extension) }
            + c.settings);
    EXPECT_EQ(replayed.status, GrabExitStatus::GrabFailed) << replayed.err.toStdString();
    EXPECT_TRUE(
        replayed.err.contains(QStringLiteral("set %1 failed with error code 292: Grab %1 failed: end of the "
                                             "recorded series s.jsonl after set %2")
                                  .arg(kSets + 1)
                                  .arg(kSets)))
        << replayed.err.toStdString();

    for (int set = 1; set <= kSets; ++set)
        for (int channel = 0; channel < 4; ++channel) {
            const QString number = QStringLiteral("%1").arg(set, 6, 10, QLatin1Char('0'));
            const QByteArray original = bytesOf(
                folder.filePath(QStringLiteral("recorded/%1_s-%2%3").arg(channel).arg(number, extension)));
            ASSERT_FALSE(original.isEmpty());
            EXPECT_EQ(bytesOf(folder.filePath(
                          QStringLiteral("replayed/%1_r-%2%3").arg(channel).arg(number, extension))),
                original)
                << "set " << set << ", channel " << channel;
        }

    const QList<QMap<int, double>> before = captureTimes(sidecarLines(folder.filePath("recorded/s.jsonl")));
    const QList<QMap<int, double>> after = captureTimes(sidecarLines(folder.filePath("replayed/r.jsonl")));
    ASSERT_EQ(before.size(), kSets);
    ASSERT_EQ(after.size(), kSets + 1);
    for (int set = 0; set < kSets; ++set) {
        ASSERT_EQ(after[set].keys(), before[set].keys()) << "set " << set + 1;
        const int first = before[set].firstKey();
        // Within a set the frames keep their spacing exactly.
        for (const int channel : before[set].keys())
            EXPECT_EQ(after[set][channel] - after[set][first], before[set][channel] - before[set][first])
                << "set " << set + 1 << ", channel " << channel;
        if (set == 0)
            continue;
        const double recordedGap = before[set][first] - before[set - 1][first];
        const double replayedGap = after[set][first] - after[set - 1][first];
        EXPECT_GE(replayedGap, recordedGap) << "set " << set + 1;
        EXPECT_LE(replayedGap, recordedGap + kLateToleranceUs) << "set " << set + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, SeriesRoundTrip,
    ::testing::Values(RoundTrip { "SimulatedPairAsPgm", kFastBoard, { "--channel", "4" }, ".pgm" },
        RoundTrip {
            "SimulatedBinarizedAsBmp", kFastBoard, { "--channel", "3", "--image-type", "1" }, ".bmp" },
        RoundTrip { "GStreamerTestSourcesAsPng",
            "[board]\nbackend=gstreamer\nwidth=64\nheight=48\n[sources]\n"
            "channel0=videotestsrc is-live=true pattern=ball\n"
            "channel1=videotestsrc is-live=true pattern=smpte\n",
            { "--channel", "2" }, ".png" }),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace

// The sample series in samples/series is what lumograb records of the 8 x 8 simulated board it
// names: recorded again here, every image is the same byte for byte and the sidecar names the same
// sets and files. Catches a sample that no longer matches what the programs make (a changed test
// pattern or file format), which would leave the sample showing what no recording gives.
TEST(SampleSeries, IsWhatLumograbRecordsOfItsBoard)
{
    QTemporaryDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("series")));
    const Finished run
        = runLumograb(folder, "[board]\ntype=6\nwidth=8\nheight=8\n[timing]\nframe_period_us=0\n",
            { "--series", "3", "--every", "100", "--channel", "4", "--save",
                folder.filePath(QStringLiteral("series/demo.pgm")) });
    ASSERT_EQ(run.status, GrabExitStatus::Success) << run.err.toStdString();
    const QDir sample(
        QDir(qEnvironmentVariable("LUMO_SOURCE_DIR")).filePath(QStringLiteral("samples/series")));
    const QList<QJsonObject> recorded = sidecarLines(folder.filePath(QStringLiteral("series/demo.jsonl")));
    const QList<QJsonObject> shipped = sidecarLines(sample.filePath(QStringLiteral("demo.jsonl")));
    ASSERT_EQ(recorded.size(), shipped.size());
    for (qsizetype i = 0; i < recorded.size(); ++i) {
        SCOPED_TRACE(i);
        for (const char* key : { "set", "board_type", "channel_mode", "channel", "bin_level", "exposure_us",
                 "offset", "error_code" })
            EXPECT_EQ(recorded[i][QLatin1String(key)], shipped[i][QLatin1String(key)]) << key;
        const QJsonArray files = shipped[i]["files"].toArray();
        ASSERT_EQ(files.size(), 4);
        for (const auto& file : files) {
            const QString name = QFileInfo(file.toString()).fileName();
            QFile made(folder.filePath(QStringLiteral("series/") + name));
            QFile kept(sample.filePath(name));
            ASSERT_TRUE(made.open(QIODevice::ReadOnly) && kept.open(QIODevice::ReadOnly))
                << name.toStdString();
            EXPECT_EQ(made.readAll(), kept.readAll()) << name.toStdString();
        }
    }
}
