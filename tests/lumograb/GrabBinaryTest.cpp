#include "GrabExitStatus.h"
#include "LumograbProcess.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>

namespace {

// Catches wiring faults of main(): the real board, buffers, writer and stopwatch working together,
// files that do not decode or do not carry the board's size (an odd width, so row padding counts).
TEST(LumograbBinary, GoodBoardGrabsAndSavesFourDecodableFiles)
{
    QTemporaryDir folder;
    const Finished run
        = runLumograb(folder, "[board]\ntype=6\nwidth=37\nheight=21\n[timing]\nframe_period_us=0\n",
            { "--grabs", "2", "--channel", "4", "--save", folder.filePath("shot.bmp") });

    ASSERT_EQ(run.status, GrabExitStatus::Success) << run.err.toStdString();
    EXPECT_EQ(run.err, QString());
    const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 6) << run.out.toStdString();
    EXPECT_TRUE(lines[0].contains(QRegularExpression("^grab 1: error code 0, \\d+\\.\\d\\dms$")))
        << lines[0].toStdString();
    for (int channel = 0; channel < 4; ++channel) {
        const QString path = folder.filePath(QStringLiteral("%1_shot.bmp").arg(channel));
        EXPECT_EQ(lines[2 + channel], "saved " + path);
        const QImage image(path);
        ASSERT_FALSE(image.isNull()) << path.toStdString();
        EXPECT_EQ(image.size(), QSize(37, 21)) << path.toStdString();
    }
}

struct RefusedBoard {
    const char* name;
    QByteArray ini;
    int status;
    const char* reasonPart;
};

class LumograbBinaryRefusals : public ::testing::TestWithParam<RefusedBoard> { };

// Catches a device failure that ends with status 0, a crash, or no single line on standard error.
TEST_P(LumograbBinaryRefusals, GiveTheirStatusAndOneLine)
{
    QTemporaryDir folder;
    const Finished run = runLumograb(folder, GetParam().ini, { "--save", folder.filePath("shot.bmp") });

    EXPECT_EQ(run.status, GetParam().status) << run.err.toStdString();
    EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QLatin1String(GetParam().reasonPart))) << run.err.toStdString();
    EXPECT_EQ(QDir(folder.path()).entryList({ "*.bmp" }), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Boards, LumograbBinaryRefusals,
    ::testing::Values(RefusedBoard { "OpenFailure", "[board]\ntype=6\n[faults]\nopen_error=5\n",
                          GrabExitStatus::OpenFailed, "failed with error code 5" },
        RefusedBoard { "OtherBoardType", "[board]\ntype=5\n[timing]\nframe_period_us=0\n",
            GrabExitStatus::BoardRefused, "board type 5 is not a KM3720" }),
    [](const auto& row) { return std::string(row.param.name); });

// The whole series on the real board: 20 sets give 80 decodable files of their own names and 20
// sidecar lines whose wall-clock and frame time stamps both increase.
TEST(LumograbBinary, SeriesOfTwentySetsGivesEightyFilesAndTwentyLines)
{
    QTemporaryDir folder;
    const Finished run = runLumograb(folder, kFastBoard,
        { "--series", "20", "--every", "5", "--channel", "4", "--save", folder.filePath("s.bmp") });
    ASSERT_EQ(run.status, GrabExitStatus::Success) << run.err.toStdString();

    EXPECT_EQ(QDir(folder.path()).entryList({ "*.bmp" }).size(), 80);
    for (const QString& name : QDir(folder.path()).entryList({ "*.bmp" }))
        EXPECT_FALSE(QImage(folder.filePath(name)).isNull()) << name.toStdString();
    const QList<QJsonObject> lines = sidecarLines(folder.filePath("s.jsonl"));
    ASSERT_EQ(lines.size(), 20);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        const QJsonArray frames = lines[i]["frames"].toArray();
        ASSERT_EQ(frames.size(), 2) << "the pair CH0-1";
        EXPECT_EQ(frames[0].toObject()["source"].toString(), QStringLiteral("pattern"));
        EXPECT_TRUE(lines[i].contains(QStringLiteral("pair_skew_us")));
        EXPECT_EQ(lines[i]["files"].toArray().size(), 4);
        if (i == 0)
            continue;
        EXPECT_LT(lines[i - 1]["time"].toString(), lines[i]["time"].toString());
        EXPECT_LT(lines[i - 1]["frames"].toArray()[0].toObject()["capture_time_us"].toDouble(),
            frames[0].toObject()["capture_time_us"].toDouble());
    }
}

// Catches a sidecar that names no source for a board whose file lumograb does not read itself:
// each channel's source is what the board says it shows, a GStreamer description as written.
TEST(LumograbBinary, SidecarNamesAGStreamerChannelsDescription)
{
    QTemporaryDir folder;
    const QByteArray description = "videotestsrc pattern=white ! video/x-raw,framerate=100/1";
    const Finished run = runLumograb(folder,
        "[board]\nbackend=gstreamer\nwidth=32\nheight=24\n[sources]\nchannel0=" + description + "\n",
        { "--series", "2", "--save", folder.filePath("g.bmp") });
    ASSERT_EQ(run.status, GrabExitStatus::Success) << run.err.toStdString();
    const QList<QJsonObject> lines = sidecarLines(folder.filePath("g.jsonl"));
    ASSERT_EQ(lines.size(), 2);
    for (const QJsonObject& line : lines) {
        const QJsonArray frames = line["frames"].toArray();
        ASSERT_EQ(frames.size(), 1);
        EXPECT_EQ(frames[0].toObject()["source"].toString(), QString::fromLatin1(description));
    }
}

// The GStreamer sample as it ships, a short series of its four test sources: under the asan
// preset too the program ends with its own status, its leak check clean.
TEST(LumograbBinary, SeriesOnTheGStreamerSampleEndsWithItsOwnStatus)
{
    QTemporaryDir folder;
    QFile sample(
        QDir(qEnvironmentVariable("LUMO_SOURCE_DIR")).filePath(QStringLiteral("samples/gstreamer-test.ini")));
    ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
    const Finished run
        = runLumograb(folder, sample.readAll(), { "--series", "3", "--save", folder.filePath("s.png") });
    ASSERT_EQ(run.status, GrabExitStatus::Success) << run.err.toStdString();
    EXPECT_EQ(sidecarLines(folder.filePath("s.jsonl")).size(), 3);
}

// A station's day on the real board: a --keep-going series across three lost grabs, a restart
// refused because the sidecar exists, then continued with --append and replaced with --overwrite.
// Every line whole, the failed ones with code, reason and channels and no files, numbering and
// file names going on after a restart, each line carrying its channels' evidence. Catches
// main()'s wiring of health, a restart that truncates the record or overwrites its files.
TEST(LumograbBinary, KeepGoingSeriesThenARefusedRestartThenAppendAndOverwrite)
{
    QTemporaryDir folder;
    const QByteArray lossy = kFastBoard + "[faults]\ngrab_error_every=3\n";
    const QString save = folder.filePath("s.bmp");
    const QString sidecar = folder.filePath("s.jsonl");
    const Finished first = runLumograb(folder, lossy, { "--series", "9", "--keep-going", "--save", save });
    EXPECT_EQ(first.status, GrabExitStatus::GrabFailed) << first.err.toStdString();
    EXPECT_EQ(first.err.count('\n'), 1) << first.err.toStdString();
    EXPECT_TRUE(first.err.startsWith("lumograb: 3 of 9 sets failed, the first set 3 with error code 290"))
        << first.err.toStdString();
    QList<QJsonObject> lines = sidecarLines(sidecar);
    ASSERT_EQ(lines.size(), 9);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        const bool failed = (i + 1) % 3 == 0;
        EXPECT_EQ(lines[i]["set"].toInt(), i + 1);
        EXPECT_EQ(lines[i]["error_code"].toInt(), failed ? 290 : 0);
        EXPECT_EQ(lines[i]["files"].toArray().size(), failed ? 0 : 4);
        EXPECT_EQ(lines[i]["reason"].toString().contains("faults"), failed)
            << lines[i]["reason"].toString().toStdString();
        const QJsonObject channel = lines[i]["channels"].toArray()[0].toObject();
        EXPECT_EQ(channel["channel"].toInt(-1), 0);
        EXPECT_EQ(channel["source"].toString(), QStringLiteral("pattern"));
        EXPECT_TRUE(channel["state"].isString());
        EXPECT_TRUE(channel["frames_received"].isDouble());
        EXPECT_TRUE(channel["frames_dropped"].isDouble());
        if (!failed) {
            EXPECT_GE(lines[i]["frames"].toArray()[0].toObject()["age_ms"].toDouble(-1.0), 0.0);
        }
    }
    EXPECT_EQ(QDir(folder.path()).entryList({ "*.bmp" }).size(), 24);
    QFile file(sidecar);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray recorded = file.readAll();
    file.close();

    const Finished restart = runLumograb(folder, lossy, { "--series", "3", "--keep-going", "--save", save });
    EXPECT_EQ(restart.status, GrabExitStatus::SidecarRefused) << restart.err.toStdString();
    EXPECT_TRUE(restart.err.contains("--append adds to it, --overwrite replaces it"))
        << restart.err.toStdString();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), recorded);
    file.close();

    const Finished appended
        = runLumograb(folder, lossy, { "--series", "3", "--keep-going", "--append", "--save", save });
    EXPECT_EQ(appended.status, GrabExitStatus::GrabFailed) << appended.err.toStdString();
    lines = sidecarLines(sidecar);
    ASSERT_EQ(lines.size(), 12);
    EXPECT_EQ(lines[9]["set"].toInt(), 10);
    EXPECT_EQ(lines[11]["set"].toInt(), 12);
    EXPECT_EQ(lines[9]["files"].toArray()[0].toString(), folder.filePath("0_s-000010.bmp"));
    EXPECT_EQ(QDir(folder.path()).entryList({ "*.bmp" }).size(), 32);

    const Finished replaced
        = runLumograb(folder, kFastBoard, { "--series", "1", "--overwrite", "--save", save });
    EXPECT_EQ(replaced.status, GrabExitStatus::Success) << replaced.err.toStdString();
    lines = sidecarLines(sidecar);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0]["set"].toInt(), 1);
}

struct SignalCase {
    int signal;
    int status;
    const char* name;
};

class LumograbBinarySignals : public ::testing::TestWithParam<SignalCase> { };

// A stop signal in the middle of a long series: its status and one line, every file whole, four
// files for every sidecar line and each line valid. Catches SIGTERM (systemd, timeout, kill) or
// SIGHUP ending the program in the middle of a set, as their default action does.
TEST_P(LumograbBinarySignals, StopTheSeriesWithAValidSidecar)
{
    QTemporaryDir folder;
    QProcess process;
    process.setProcessEnvironment(lumograbEnvironment());
    process.start(QStringLiteral(LUMOGRAB_EXECUTABLE),
        { writeConfig(folder, kFastBoard), "--series", "100000", "--every", "10", "--save",
            folder.filePath("s.bmp") });
    ASSERT_TRUE(process.waitForStarted());
    // Polled on the real clock: the series runs in another process, on its own time.
    const QString sidecar = folder.filePath("s.jsonl");
    for (int i = 0; i < 600 && sidecarLines(sidecar).size() < 3; ++i)
        QThread::msleep(10);
    ::kill(static_cast<pid_t>(process.processId()), GetParam().signal);
    ASSERT_TRUE(process.waitForFinished(60000));
    ASSERT_EQ(process.exitStatus(), QProcess::NormalExit) << "ended by the signal itself";
    EXPECT_EQ(process.exitCode(), GetParam().status);
    const QString err = QString::fromUtf8(process.readAllStandardError());
    EXPECT_EQ(err.count('\n'), 1) << err.toStdString();
    EXPECT_TRUE(err.startsWith("lumograb: interrupted after set ")) << err.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("(%1)").arg(QLatin1String(GetParam().name))))
        << err.toStdString();

    const QList<QJsonObject> lines = sidecarLines(sidecar);
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines.last()["set"].toInt(), lines.size());
    const QStringList files = QDir(folder.path()).entryList({ "*.bmp" });
    EXPECT_EQ(files.size(), 4 * lines.size());
    for (const QString& name : files)
        EXPECT_FALSE(QImage(folder.filePath(name)).isNull()) << name.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Signals, LumograbBinarySignals,
    ::testing::Values(SignalCase { SIGINT, GrabExitStatus::Interrupted, "SIGINT" },
        SignalCase { SIGTERM, GrabExitStatus::Terminated, "SIGTERM" },
        SignalCase { SIGHUP, GrabExitStatus::HungUp, "SIGHUP" }),
    [](const auto& row) { return std::string(row.param.name); });

// SIGKILL, which nothing can catch, at moments spread over a series whose sets are written while
// the next is grabbed, with files large enough to go to the disk directly: the sidecar holds whole
// lines of sets 1..n and ends with its last newline; sets 1..n have their four files, whole; of
// set n + 1, whose line never came, at most the first channels' files are in place, whole; nothing
// else is in the folder. Catches a line written before its set's files are in place, a line cut
// short, a file under its name before all its bytes are, and sets written out of order.
TEST(LumograbBinary, KilledDuringAnOverlappedSeriesLeavesWholeFilesAndLines)
{
    const QByteArray board = "[board]\ntype=6\nwidth=1024\nheight=1024\n[timing]\nframe_period_us=0\n";
    for (const int killAfterLines : { 1, 3, 6 }) {
        for (const int delayMs : { 0, 2, 5 }) {
            SCOPED_TRACE(
                QStringLiteral("killed %1 ms after line %2").arg(delayMs).arg(killAfterLines).toStdString());
            QTemporaryDir folder;
            QProcess process;
            process.setProcessEnvironment(lumograbEnvironment());
            process.start(QStringLiteral(LUMOGRAB_EXECUTABLE),
                { writeConfig(folder, board), "--series", "100000", "--save", folder.filePath("s.bmp") });
            ASSERT_TRUE(process.waitForStarted());
            const QString sidecar = folder.filePath("s.jsonl");
            // Polled on the real clock: the series runs in another process, on its own time.
            for (int i = 0; i < 6000 && sidecarLines(sidecar).size() < killAfterLines; ++i)
                QThread::msleep(1);
            QThread::msleep(static_cast<unsigned long>(delayMs));
            ::kill(static_cast<pid_t>(process.processId()), SIGKILL);
            ASSERT_TRUE(process.waitForFinished(60000));

            QFile file(sidecar);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            const QByteArray bytes = file.readAll();
            ASSERT_FALSE(bytes.isEmpty());
            EXPECT_TRUE(bytes.endsWith('\n'));
            const QList<QJsonObject> lines = sidecarLines(sidecar);
            const auto sets = static_cast<int>(lines.size());
            ASSERT_GE(sets, killAfterLines);
            QStringList expected { QStringLiteral("board.ini"), QStringLiteral("s.jsonl") };
            for (int set = 1; set <= sets; ++set) {
                EXPECT_EQ(lines[set - 1]["set"].toInt(), set);
                for (int channel = 0; channel < 4; ++channel)
                    expected << QStringLiteral("%1_s-%2.bmp").arg(channel).arg(set, 6, 10, QLatin1Char('0'));
            }
            for (int channel = 0; channel < 4; ++channel) {
                const QString next
                    = QStringLiteral("%1_s-%2.bmp").arg(channel).arg(sets + 1, 6, 10, QLatin1Char('0'));
                if (QFile::exists(folder.filePath(next)))
                    expected << next;
                else
                    break;
            }
            expected.sort();
            EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);
            for (const QString& name : QDir(folder.path()).entryList({ "*.bmp" }))
                EXPECT_EQ(QImage(folder.filePath(name)).size(), QSize(1024, 1024)) << name.toStdString();
        }
    }
}

// Output that cannot be written is a failure, not a success nobody saw; --version is a success.
TEST(LumograbBinary, FullStandardOutputIsAnErrorAndVersionASuccess)
{
    QTemporaryDir folder;
    const Finished full = runLumograb(folder, kFastBoard, { "--grabs", "3" }, QStringLiteral("/dev/full"));
    EXPECT_EQ(full.status, GrabExitStatus::OutputFailed) << full.err.toStdString();
    EXPECT_EQ(full.err, QStringLiteral("lumograb: writing to standard output failed\n"));

    QProcess version;
    version.start(QStringLiteral(LUMOGRAB_EXECUTABLE), { "--version" });
    ASSERT_TRUE(version.waitForFinished(60000));
    EXPECT_EQ(version.exitCode(), GrabExitStatus::Success);
    EXPECT_EQ(
        QString::fromUtf8(version.readAllStandardOutput()), QStringLiteral("lumograb " LUMO_VERSION "\n"));
}

#ifdef LUMOSAMPLE_EXECUTABLE
// The application answers --version before it needs a display, with the same version.
TEST(LumograbBinary, ApplicationGivesTheSameVersion)
{
    QProcess version;
    version.start(QStringLiteral(LUMOSAMPLE_EXECUTABLE), { "--version" });
    ASSERT_TRUE(version.waitForFinished(60000));
    EXPECT_EQ(version.exitCode(), 0);
    EXPECT_EQ(
        QString::fromUtf8(version.readAllStandardOutput()), QStringLiteral("lumosample " LUMO_VERSION "\n"));
}
#endif

} // namespace
