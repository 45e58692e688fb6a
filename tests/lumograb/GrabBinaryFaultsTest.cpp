#include "GrabExitStatus.h"
#include "LumograbProcess.h"
#include "SmallFileSystem.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>

namespace {

// A series on a disk of 256 KiB fills it within some tens of sets. It ends with status 7 and the
// system's reason at the set that did not fit: every sidecar line is whole and names only files
// that are there and whole, and no set follows the failing one. Catches a last line cut short,
// "Unknown error", empty image files named by whole lines, and a series that went on after the
// disk was full.
TEST(LumograbOnASmallDisk, SeriesThatFillsTheDiskKeepsOnlyWholeLinesAndFiles)
{
    QString whyNot;
    if (!SmallFileSystem::available(whyNot))
        GTEST_SKIP() << qPrintable(whyNot);
    if (!SmallFileSystem::runHere(int64_t { 256 } * 1024))
        return;
    const QDir disk(SmallFileSystem::folder());
    QTemporaryDir configFolder;
    const Finished run = runLumograb(
        configFolder, kFastBoard, { "--series", "100000", "--save", disk.filePath(QStringLiteral("s.bmp")) });

    EXPECT_EQ(run.status, GrabExitStatus::SaveFailed) << run.err.toStdString();
    EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("No space left on device"))) << run.err.toStdString();
    const QList<QJsonObject> lines = sidecarLines(disk.filePath(QStringLiteral("s.jsonl")));
    ASSERT_GE(lines.size(), 2) << run.err.toStdString();
    for (const QJsonObject& line : lines) {
        const QJsonArray files = line["files"].toArray();
        ASSERT_EQ(files.size(), 4);
        for (const auto& file : files) {
            const QImage image(file.toString());
            EXPECT_EQ(image.size(), QSize(32, 24)) << file.toString().toStdString();
        }
    }
    // The failing set is the last one grabbed.
    EXPECT_EQ(run.out.count(QStringLiteral("grab ")), lines.size() + 1) << run.out.toStdString();
}

// A folder on a file system mounted read-only, which stops root too (a folder's permissions do
// not): the run is refused with status 7 and the system's reason before the board is opened, so
// that nothing is grabbed for a save that cannot happen. Catches the README's example of a missing
// folder that grabbed ten times and only then failed.
TEST(LumograbOnASmallDisk, ReadOnlyFolderIsRefusedBeforeAnyGrab)
{
    QString whyNot;
    if (!SmallFileSystem::available(whyNot))
        GTEST_SKIP() << qPrintable(whyNot);
    if (!SmallFileSystem::runHere(int64_t { 64 } * 1024))
        return;
    QProcess remount;
    remount.start(QStringLiteral("mount"), { "-o", "remount,ro", SmallFileSystem::folder() });
    ASSERT_TRUE(remount.waitForFinished(10000));
    ASSERT_EQ(remount.exitCode(), 0) << remount.readAllStandardError().constData();
    QTemporaryDir configFolder;
    for (const QStringList& mode : { QStringList { "--grabs", "10" }, QStringList { "--series", "5" } }) {
        const Finished run = runLumograb(
            configFolder, kFastBoard, mode + QStringList { "--save", SmallFileSystem::folder() + "/a.bmp" });
        EXPECT_EQ(run.status, GrabExitStatus::SaveFailed) << run.err.toStdString();
        EXPECT_EQ(run.err,
            QStringLiteral(
                "lumograb: the folder \"%1\" of --save cannot be written into: Read-only file system\n")
                .arg(SmallFileSystem::folder()));
        EXPECT_EQ(run.out, QString());
    }
}

struct GoneCase {
    const char* name;
    // Done to the folder the series saves into, between two sets.
    std::function<void(const QString& out)> remove;
    const char* reasonPart;
};

class LumograbGoneOutput : public ::testing::TestWithParam<GoneCase> { };

// The save folder or the sidecar taken away while the series waits for its next set: the real
// program ends with status 7 at that set, saying what became of which. Catches a series that went
// on writing into an unlinked sidecar.
TEST_P(LumograbGoneOutput, EndsTheSeriesAtTheNextSet)
{
    QTemporaryDir folder;
    const QString out = folder.filePath(QStringLiteral("out"));
    ASSERT_TRUE(QDir().mkdir(out));
    QProcess process;
    process.setProcessEnvironment(lumograbEnvironment());
    process.start(QStringLiteral(LUMOGRAB_EXECUTABLE),
        { writeConfig(folder, kFastBoard), "--series", "100000", "--every", "300", "--save",
            out + "/s.bmp" });
    ASSERT_TRUE(process.waitForStarted());
    // A new line is the set's last step: the program waits then for most of 300 ms. Polled on the
    // real clock, since the series runs in another process.
    const QString sidecar = out + QStringLiteral("/s.jsonl");
    for (int i = 0; i < 2000 && sidecarLines(sidecar).size() < 2; ++i)
        QThread::msleep(2);
    GetParam().remove(out);
    ASSERT_TRUE(process.waitForFinished(60000));
    ASSERT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), GrabExitStatus::SaveFailed);
    const QString err = QString::fromUtf8(process.readAllStandardError());
    EXPECT_EQ(err.count('\n'), 1) << err.toStdString();
    EXPECT_TRUE(err.contains(QString::fromLatin1(GetParam().reasonPart).replace("OUT", out)))
        << err.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("while the series ran; stopped after set 2")))
        << err.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Output, LumograbGoneOutput,
    ::testing::Values(GoneCase { "FolderRemoved", [](const QString& out) { QDir(out).removeRecursively(); },
                          "the folder \"OUT\" of --save was removed" },
        GoneCase { "SidecarRemoved", [](const QString& out) { QFile::remove(out + "/s.jsonl"); },
            "the sidecar \"OUT/s.jsonl\" was removed" }),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
