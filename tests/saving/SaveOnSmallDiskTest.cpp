#include "DiskFaults.h"
#include "FileWriter.h"
#include "ImageBuffer.h"
#include "RecordingMessageBox.h"
#include "RecordingSaveDialog.h"
#include "SaveImagesCommand.h"
#include "SmallFileSystem.h"

#include <QDir>
#include <QImage>
#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace {

enum class Fault { DiskFull, FillsUpAtChannelTwo, ReadOnly, FolderRemoved };

struct WindowFaultCase {
    const char* name;
    Fault fault;
    const char* extension;
};

// A channel's image: small and of one level, or (large) noise that no format packs below its size.
std::shared_ptr<ImageFrame> channelFrame(uint8_t level, bool large)
{
    auto frame = std::make_shared<ImageFrame>();
    frame->width = large ? 256 : 16;
    frame->height = large ? 256 : 12;
    frame->grey.assign(static_cast<size_t>(frame->width) * static_cast<size_t>(frame->height), level);
    uint32_t seed = level;
    if (large)
        for (uint8_t& grey : frame->grey) {
            seed = seed * 1664525u + 1013904223u;
            grey = static_cast<uint8_t>(seed >> 24);
        }
    return frame;
}

class SaveOnSmallDisk : public ::testing::TestWithParam<WindowFaultCase> { };

// The window's save (the command, the real writer, the failure box) on a real small file system:
// the operator gets the one failure message with the file and the system's reason behind its
// details button; channels before the failing one are saved, the failing one and the later ones
// keep their earlier files byte for byte, and nothing temporary is left.
TEST_P(SaveOnSmallDisk, OneMessageWithTheReasonAndTheEarlierFilesKept)
{
    QString whyNot;
    if (!SmallFileSystem::available(whyNot))
        GTEST_SKIP() << qPrintable(whyNot);
    if (!SmallFileSystem::runHere(int64_t { 512 } * 1024))
        return;
    const WindowFaultCase& row = GetParam();
    const QString root = SmallFileSystem::folder();
    const QString folder = root + QStringLiteral("/保存先");
    ASSERT_TRUE(QDir().mkdir(folder));
    RecordingSaveDialog dialog;
    dialog.answer = folder + QStringLiteral("/x.") + QLatin1String(row.extension);
    FileWriter writer;
    std::array<ImageBuffer, 4> images;
    RecordingMessageBox messageBox;
    SaveImagesCommand command { dialog, writer, { &images[0], &images[1], &images[2], &images[3] },
        messageBox };
    const auto fileOf = [&](int channel) {
        return folder + QStringLiteral("/%1_x.%2").arg(channel).arg(QLatin1String(row.extension));
    };

    std::array<QByteArray, 4> earlier;
    if (row.fault != Fault::FolderRemoved) {
        for (int c = 0; c < 4; ++c)
            images[static_cast<size_t>(c)].setFrame(channelFrame(static_cast<uint8_t>(10 + c), false));
        command.cmdSaveImage_Click();
        ASSERT_TRUE(messageBox.shown.isEmpty());
        for (int c = 0; c < 4; ++c)
            earlier[static_cast<size_t>(c)] = DiskFaults::contentOf(fileOf(c));
    }
    for (int c = 0; c < 4; ++c)
        images[static_cast<size_t>(c)].setFrame(
            channelFrame(static_cast<uint8_t>(100 + c), row.fault == Fault::FillsUpAtChannelTwo && c == 2));

    int failing = 0;
    QString words = QStringLiteral("No space left on device");
    switch (row.fault) {
    case Fault::DiskFull:
        DiskFaults::fill(root + QStringLiteral("/filler"));
        break;
    case Fault::FillsUpAtChannelTwo:
        // Room for the two small files of channels 0 and 1 beside their earlier ones, and a page
        // more, which channel 2's large file overruns.
        failing = 2;
        DiskFaults::fill(root + QStringLiteral("/filler"), int64_t { 3 } * 4096);
        break;
    case Fault::ReadOnly:
        words = DiskFaults::makeReadOnly(root, folder);
        break;
    case Fault::FolderRemoved:
        ASSERT_TRUE(QDir(folder).removeRecursively());
        words = QStringLiteral("Path not found");
        break;
    }
    command.cmdSaveImage_Click();

    ASSERT_EQ(messageBox.shown.size(), 1);
    EXPECT_EQ(messageBox.shown[0].text, QStringLiteral("保存に失敗しました"));
    EXPECT_EQ(messageBox.shown[0].title, QStringLiteral("保存失敗"));
    EXPECT_EQ(messageBox.shown[0].icon, MessageIcon::Warning);
    const QString& detail = messageBox.shown[0].detail;
    EXPECT_TRUE(detail.contains(words)) << detail.toStdString();
    const QString named = row.fault == Fault::FolderRemoved ? QStringLiteral("保存先")
                                                            : QFileInfo(fileOf(failing)).fileName();
    EXPECT_TRUE(detail.contains(named)) << detail.toStdString();
    if (row.fault == Fault::FolderRemoved) {
        EXPECT_EQ(DiskFaults::entries(root), QStringList());
        return;
    }
    QStringList expected;
    for (int c = 0; c < 4; ++c) {
        expected << QFileInfo(fileOf(c)).fileName();
        if (c < failing)
            EXPECT_EQ(qGray(QImage(fileOf(c)).pixel(5, 5)), 100 + c) << "channel " << c;
        else
            EXPECT_EQ(DiskFaults::contentOf(fileOf(c)), earlier[static_cast<size_t>(c)]) << "channel " << c;
    }
    EXPECT_EQ(DiskFaults::entries(folder), expected) << "a new or temporary file was left";
}

INSTANTIATE_TEST_SUITE_P(Faults, SaveOnSmallDisk,
    ::testing::Values(WindowFaultCase { "DiskFull_png", Fault::DiskFull, "png" },
        WindowFaultCase { "DiskFull_bmp", Fault::DiskFull, "bmp" },
        WindowFaultCase { "FillsUpAtChannelTwo_png", Fault::FillsUpAtChannelTwo, "png" },
        WindowFaultCase { "FillsUpAtChannelTwo_bmp", Fault::FillsUpAtChannelTwo, "bmp" },
        WindowFaultCase { "ReadOnly_png", Fault::ReadOnly, "png" },
        WindowFaultCase { "ReadOnly_bmp", Fault::ReadOnly, "bmp" },
        WindowFaultCase { "FolderRemoved_png", Fault::FolderRemoved, "png" },
        WindowFaultCase { "FolderRemoved_bmp", Fault::FolderRemoved, "bmp" }),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
