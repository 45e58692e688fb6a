#include "FileWriter.h"
#include "ImageBuffer.h"
#include "RecordingMessageBox.h"
#include "RecordingSaveDialog.h"
#include "SaveImagesCommand.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

// The command with the real writer into a temporary folder whose name holds Japanese and a blank.
class SaveWithRealWriter : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        ASSERT_TRUE(QDir(root.path()).mkdir(QStringLiteral("画像 保存")));
        folder = root.filePath(QStringLiteral("画像 保存"));
        dialog.answer = folder + QStringLiteral("/試験 1.bmp");
        fill(10);
    }

    // Each channel gets its own size and level, so that a file written from the wrong image shows.
    void fill(int base)
    {
        for (int i = 0; i < 4; ++i) {
            auto frame = std::make_shared<ImageFrame>();
            frame->width = 8 + i;
            frame->height = 4 + i;
            frame->grey.assign(
                static_cast<size_t>(frame->width) * static_cast<size_t>(frame->height), level(base, i));
            images[i].setFrame(std::move(frame));
        }
    }
    static uint8_t level(int base, int channel) { return static_cast<uint8_t>(base + 40 * channel); }
    QString fileOf(int channel) const { return folder + QStringLiteral("/%1_試験 1.bmp").arg(channel); }

    void expectFile(int channel, int base)
    {
        const QImage read(fileOf(channel));
        ASSERT_FALSE(read.isNull()) << "channel " << channel;
        EXPECT_EQ(read.size(), QSize(8 + channel, 4 + channel));
        EXPECT_EQ(qGray(read.pixel(0, 0)), level(base, channel)) << "channel " << channel;
    }

    QTemporaryDir root;
    QString folder;
    CallLog log;
    RecordingSaveDialog dialog { log };
    FileWriter writer;
    std::array<ImageBuffer, 4> images;
    RecordingMessageBox messageBox;
    SaveImagesCommand command { dialog, writer, { &images[0], &images[1], &images[2], &images[3] },
        messageBox };
};

// Catches names cut at multibyte characters or blanks, images written under another channel's
// name, and a second save that keeps the old files.
TEST_F(SaveWithRealWriter, WritesFourFilesAndASecondSaveReplacesThem)
{
    command.cmdSaveImage_Click();
    for (int i = 0; i < 4; ++i)
        expectFile(i, 10);

    fill(20);
    command.cmdSaveImage_Click();
    for (int i = 0; i < 4; ++i)
        expectFile(i, 20);
    EXPECT_TRUE(messageBox.shown.isEmpty());
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 4);
}

TEST_F(SaveWithRealWriter, CancelWritesNothing)
{
    dialog.answer.clear();
    command.cmdSaveImage_Click();
    EXPECT_TRUE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_TRUE(messageBox.shown.isEmpty());
}

// A folder in the place of channel 2's file makes its write fail: files 0 and 1 stay, channel 3 is
// not attempted, and the operator is told once.
TEST_F(SaveWithRealWriter, FailureAtChannelTwoKeepsEarlierFiles)
{
    ASSERT_TRUE(QDir(folder).mkdir(QStringLiteral("2_試験 1.bmp")));
    command.cmdSaveImage_Click();

    expectFile(0, 10);
    expectFile(1, 10);
    EXPECT_FALSE(QFileInfo(fileOf(3)).exists());
    ASSERT_EQ(messageBox.shown.size(), 1);
    EXPECT_EQ(messageBox.shown[0].text, QStringLiteral("保存に失敗しました"));
}

} // namespace
