#include "StatsLine.h"
#include "FrameStatistics.h"
#include "GrabExitStatus.h"
#include "ImageFrame.h"
#include "LumograbProcess.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Catches figures printed with the wrong precision or order, and a share printed as a fraction
// or of the wrong level.
TEST(StatsLine, TextAndSidecarObject)
{
    ImageFrame frame;
    frame.width = 4;
    frame.height = 1;
    frame.grey = { 0, 0, 255, 255 };
    const LevelStatistics stats = FrameStatistics::of(frame);
    EXPECT_EQ(StatsLine::text(3, 1, stats, 128),
        QStringLiteral("stats 3 channel 1: min 0, max 255, mean 127.50, sd 127.50, at 0: 2, at 255: 2, above "
                       "128: 50.00 %"));
    const QJsonObject json = StatsLine::json(stats, 255);
    EXPECT_EQ(json["pixels"].toDouble(), 4.0);
    EXPECT_EQ(json["minimum"].toInt(), 0);
    EXPECT_EQ(json["maximum"].toInt(), 255);
    EXPECT_DOUBLE_EQ(json["mean"].toDouble(), 127.5);
    EXPECT_DOUBLE_EQ(json["standard_deviation"].toDouble(), 127.5);
    EXPECT_EQ(json["at_0"].toDouble(), 2.0);
    EXPECT_EQ(json["at_255"].toDouble(), 2.0);
    EXPECT_EQ(json["level"].toInt(), 255);
    EXPECT_DOUBLE_EQ(json["white_share"].toDouble(), 0.0);
}

// The real lumograb with --stats on a board replaying a picture of known levels: a single pair
// grab prints both channels' lines, a series prints its sets' lines and writes the same figures
// into each frame of the sidecar, at the level sent. Catches main()'s wiring, statistics of the
// wrong frame (a channel the grab did not capture), and a sidecar without them.
TEST(LumograbStats, LinesAndSidecarOfAKnownPicture)
{
    QTemporaryDir folder;
    // 4 x 2: levels 0, 255, 10, 20 / 30, 40, 128, 129.
    QFile picture(folder.filePath(QStringLiteral("known.pgm")));
    ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
    picture.write(QByteArray("P5\n4 2\n255\n") + QByteArray("\x00\xff\x0a\x14\x1e\x28\x80\x81", 8));
    picture.close();
    const QByteArray ini = "[board]\ntype=6\nwidth=4\nheight=2\n[timing]\nframe_period_us=0\n[channel0]\n"
                           "source=replay\nimages=known.pgm\n[channel1]\nsource=black\n";
    const QString expected0 = QStringLiteral(
        "channel 0: min 0, max 255, mean 76.50, sd 82.33, at 0: 1, at 255: 1, above 100: 37.50 %");

    const Finished single = runLumograb(folder, ini, { "--channel", "4", "--bin-level", "100", "--stats" });
    ASSERT_EQ(single.status, GrabExitStatus::Success) << single.err.toStdString();
    EXPECT_TRUE(single.out.contains(QStringLiteral("stats 1 ") + expected0)) << single.out.toStdString();
    EXPECT_TRUE(single.out.contains(QStringLiteral(
        "stats 1 channel 1: min 0, max 0, mean 0.00, sd 0.00, at 0: 8, at 255: 0, above 100: 0.00 %")))
        << single.out.toStdString();
    EXPECT_FALSE(single.out.contains(QStringLiteral("channel 2:"))) << single.out.toStdString();

    const Finished series = runLumograb(folder, ini,
        { "--series", "2", "--bin-level", "100", "--stats", "--save",
            folder.filePath(QStringLiteral("s.pgm")) });
    ASSERT_EQ(series.status, GrabExitStatus::Success) << series.err.toStdString();
    EXPECT_TRUE(series.out.contains(QStringLiteral("stats 2 ") + expected0)) << series.out.toStdString();
    const QList<QJsonObject> lines = sidecarLines(folder.filePath(QStringLiteral("s.jsonl")));
    ASSERT_EQ(lines.size(), 2);
    for (const QJsonObject& line : lines) {
        const QJsonArray frames = line["frames"].toArray();
        ASSERT_EQ(frames.size(), 1);
        const QJsonObject stats = frames[0].toObject()["stats"].toObject();
        EXPECT_EQ(stats["pixels"].toDouble(), 8.0);
        EXPECT_EQ(stats["maximum"].toInt(), 255);
        EXPECT_DOUBLE_EQ(stats["mean"].toDouble(), 76.5);
        EXPECT_EQ(stats["level"].toInt(), 100);
        EXPECT_DOUBLE_EQ(stats["white_share"].toDouble(), 0.375);
    }
}

} // namespace
