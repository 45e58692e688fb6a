// lumograb, unchanged, on a camera configuration: the fake camera is served by this test process.
#include "CameraFreezer.h"
#include "CameraTestSupport.h"
#include "ConfigFolder.h"

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#ifdef LUMOGRAB_EXECUTABLE

namespace {

// Catches wiring faults of the board choice in main(): the camera's frames reach the saved files,
// and the channel without a camera is saved black at the camera's size.
TEST(LumograbOnCameras, GrabsInSoftwareTriggerModeAndSaves)
{
    LoopbackCamera camera;
    ASSERT_TRUE(camera.running());
    ConfigFolder folder;
    QTemporaryDir out;
    const QString config = folder.write(QStringLiteral("board.ini"),
        cameraIni({ LoopbackCamera::kAddress }, "[timing]\ngrab_margin_us=2000000\n"));

    QProcess process;
    process.start(QStringLiteral(LUMOGRAB_EXECUTABLE),
        { config, "--grabs", "3", "--trigger", "1", "--exposure-ms", "20", "--save",
            out.filePath("shot.bmp") });
    ASSERT_TRUE(process.waitForFinished(60000)) << process.errorString().toStdString();
    ASSERT_EQ(process.exitStatus(), QProcess::NormalExit) << "lumograb crashed";
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString()
                                     << process.readAllStandardOutput().toStdString();
    EXPECT_EQ(camera.exposureRegister(), 20000u);

    const QImage grabbed(out.filePath("0_shot.bmp"));
    const QImage black(out.filePath("1_shot.bmp"));
    ASSERT_EQ(grabbed.size(), QSize(512, 512));
    ASSERT_EQ(black.size(), QSize(512, 512));
    bool anyLight = false, allBlack = true;
    for (int y = 0; y < 512; y += 8) {
        for (int x = 0; x < 512; x += 8) {
            anyLight = anyLight || qGray(grabbed.pixel(x, y)) > 0;
            allBlack = allBlack && qGray(black.pixel(x, y)) == 0;
        }
    }
    EXPECT_TRUE(anyLight);
    EXPECT_TRUE(allBlack);
}

// Catches the program's end waiting in Close for the retries of a camera that froze in the middle
// of a frame (12 s): lumograb reports the failed grab and ends within the grab's bound and a
// second or so of its own start and end.
TEST(LumograbOnCameras, EndsSoonAfterTheCameraFreezesMidFrame)
{
    LoopbackCamera camera;
    ASSERT_TRUE(camera.running());
    ConfigFolder folder;
    const QString config = folder.write(QStringLiteral("board.ini"),
        cameraIni({ LoopbackCamera::kAddress }, "[timing]\ngrab_margin_us=300000\n"));
    QProcess process;
    process.start(QStringLiteral(LUMOGRAB_EXECUTABLE), { config, "--grabs", "100000" });
    ASSERT_TRUE(process.waitForStarted());
    // Frozen only once lumograb streams from the camera.
    const gint64 startedAt = g_get_monotonic_time();
    while (camera.registerValue(ARV_FAKE_CAMERA_REGISTER_ACQUISITION) == 0
        && g_get_monotonic_time() - startedAt < 20000000)
        g_usleep(10000);
    ASSERT_NE(camera.registerValue(ARV_FAKE_CAMERA_REGISTER_ACQUISITION), 0u) << "lumograb never streamed";
    CameraFreezer::freeze(CameraFreezer::At::MidFrame);
    const gint64 frozenAt = g_get_monotonic_time();
    const bool ended = process.waitForFinished(30000);
    const double endedAfterMs = double(g_get_monotonic_time() - frozenAt) / 1000.0;
    CameraFreezer::thaw();
    ASSERT_TRUE(ended);
    const QByteArray said = process.readAllStandardError() + process.readAllStandardOutput();
    EXPECT_NE(process.exitCode(), 0) << said.toStdString();
    // A grab under way sees the broken frame (222); one that begins after it, no frame (220).
    EXPECT_TRUE(said.contains("error code 222") || said.contains("error code 220")) << said.toStdString();
    EXPECT_LT(endedAfterMs, 3000.0);
}

} // namespace

#endif
