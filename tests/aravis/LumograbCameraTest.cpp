// lumograb, unchanged, on a camera configuration: the fake camera is served by this test process.
#include "CameraTestSupport.h"

#include <QImage>
#include <QProcess>
#include <gtest/gtest.h>

#ifdef LUMOGRAB_EXECUTABLE

namespace {

// Catches wiring faults of the board choice in main(): the camera's frames reach the saved files,
// and the channel without a camera is saved black at the camera's size.
TEST(LumograbOnCameras, GrabsInSoftwareTriggerModeAndSaves)
{
    LoopbackCamera camera;
    ASSERT_TRUE(camera.running());
    IniFolder folder;
    QTemporaryDir out;
    const QString config
        = folder.write(cameraIni({ LoopbackCamera::kAddress }, "[timing]\ngrab_margin_us=2000000\n"));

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

} // namespace

#endif
