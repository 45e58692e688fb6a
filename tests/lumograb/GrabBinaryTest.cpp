#include "GrabExitStatus.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct Finished {
    int status = -1;
    QString out;
    QString err;
};

// Runs the real lumograb on a configuration written into folder.
Finished runLumograb(const QTemporaryDir& folder, const QByteArray& ini, QStringList arguments)
{
    const QString config = folder.filePath(QStringLiteral("board.ini"));
    QFile file(config);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(ini);
    file.close();

    QProcess process;
    arguments.prepend(config);
    process.start(QStringLiteral(LUMOGRAB_EXECUTABLE), arguments);
    EXPECT_TRUE(process.waitForFinished(60000)) << process.errorString().toStdString();
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << "lumograb crashed";
    return { process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
        QString::fromUtf8(process.readAllStandardError()) };
}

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

} // namespace
