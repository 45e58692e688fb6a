#include "FileSizeLimit.h"
#include "FileWriter.h"
#include "ImageBuffer.h"
#include "RecordingMessageBox.h"
#include "RecordingSaveDialog.h"
#include "SaveImagesCommand.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <memory>
#include <sys/resource.h>

namespace {

// The real writer, with a hook that runs just before it is pointed at one channel's file: the
// moment at which the operator's folder goes away or the disk fills up. The four files are a set,
// as the command makes them.
class HookedWriter : public LumoFileAccess {
public:
    std::function<void(const QString& path)> beforePath;
    void FilePath(const QString& path) override
    {
        if (beforePath)
            beforePath(path);
        m_writer.FilePath(path);
    }
    void SaveImage(LumoImage& image) override { m_writer.SaveImage(image); }
    void BeginSet() override { m_writer.BeginSet(); }
    void EndSet() override { m_writer.EndSet(); }

private:
    FileWriter m_writer;
};

enum class Fault { FolderMovedAway, FileInPlaceOfFolder, DiskFull };

struct FaultCase {
    const char* name;
    Fault fault;
    // What the box's detail must say: the place that failed and the reason in words.
    const char* wherePart;
    const char* reasonPart;
};

// Saving with the real writer when channel 2 meets a fault: one failure message with the
// system's reason as its detail, channels 0 and 1 intact, channel 3 not attempted, no partial or temporary
// file anywhere, and the file that channel 2 already had from an earlier save unchanged.
class SaveUnderFaults : public ::testing::TestWithParam<FaultCase> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        ASSERT_TRUE(QDir(root.path()).mkdir(QStringLiteral("保存先")));
        folder = root.filePath(QStringLiteral("保存先"));
        moved = root.filePath(QStringLiteral("moved"));
        dialog.answer = folder + QStringLiteral("/x.bmp");
        // Channel 2 is far larger than the others, so that a file size limit stops it alone.
        for (int i = 0; i < 4; ++i) {
            auto frame = std::make_shared<ImageFrame>();
            frame->width = i == 2 ? 640 : 16;
            frame->height = i == 2 ? 480 : 12;
            frame->grey.assign(static_cast<size_t>(frame->width) * static_cast<size_t>(frame->height),
                static_cast<uint8_t>(30 + 50 * i));
            images[static_cast<size_t>(i)].setFrame(std::move(frame));
        }
        QFile old(folder + QStringLiteral("/2_x.bmp"));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(kOldContent);
    }

    static QByteArray contentOf(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Every file under the temporary root, relative to it.
    QStringList allFiles() const
    {
        QStringList files;
        for (const QString& sub : { QStringLiteral("."), QStringLiteral("保存先"), QStringLiteral("moved") })
            for (const QString& name : QDir(root.filePath(sub)).entryList(QDir::Files | QDir::Hidden))
                files.append(sub + u'/' + name);
        return files;
    }
    void expectImage(const QString& path, int channel)
    {
        const QImage read(path);
        ASSERT_FALSE(read.isNull()) << path.toStdString();
        EXPECT_EQ(read.width(), 16);
        EXPECT_EQ(qGray(read.pixel(3, 3)), 30 + 50 * channel);
    }

    static inline const QByteArray kOldContent = QByteArrayLiteral("an earlier save of channel 2");
    QTemporaryDir root;
    QString folder;
    QString moved;
    CallLog log;
    RecordingSaveDialog dialog { log };
    HookedWriter writer;
    std::array<ImageBuffer, 4> images;
    RecordingMessageBox messageBox;
    SaveImagesCommand command { dialog, writer, { &images[0], &images[1], &images[2], &images[3] },
        messageBox };
};

TEST_P(SaveUnderFaults, OneMessageEarlierFilesIntactNothingPartial)
{
    const Fault fault = GetParam().fault;
    std::unique_ptr<FileSizeLimit> limit;
    writer.beforePath = [&](const QString& path) {
        if (!path.endsWith(QStringLiteral("/2_x.bmp")))
            return;
        if (fault == Fault::DiskFull) {
            limit = std::make_unique<FileSizeLimit>(64 * 1024);
            return;
        }
        ASSERT_TRUE(QDir().rename(folder, moved));
        if (fault == Fault::FileInPlaceOfFolder) {
            QFile blocker(folder);
            ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
            blocker.write("in the way");
        }
    };

    command.cmdSaveImage_Click();
    limit.reset();

    ASSERT_EQ(messageBox.shown.size(), 1);
    EXPECT_EQ(messageBox.shown[0].text, QStringLiteral("保存に失敗しました"));
    EXPECT_EQ(messageBox.shown[0].title, QStringLiteral("保存失敗"));
    EXPECT_EQ(messageBox.shown[0].icon, MessageIcon::Warning);
    const QString& detail = messageBox.shown[0].detail;
    EXPECT_TRUE(detail.contains(QString::fromUtf8(GetParam().wherePart))) << detail.toStdString();
    EXPECT_TRUE(detail.contains(QString::fromUtf8(GetParam().reasonPart))) << detail.toStdString();
    const QString kept = fault == Fault::DiskFull ? folder : moved;
    expectImage(kept + QStringLiteral("/0_x.bmp"), 0);
    expectImage(kept + QStringLiteral("/1_x.bmp"), 1);
    EXPECT_EQ(contentOf(kept + QStringLiteral("/2_x.bmp")), kOldContent);
    const QString where = fault == Fault::DiskFull ? QStringLiteral("保存先/") : QStringLiteral("moved/");
    QStringList expected { where + QStringLiteral("0_x.bmp"), where + QStringLiteral("1_x.bmp"),
        where + QStringLiteral("2_x.bmp") };
    if (fault == Fault::FileInPlaceOfFolder) {
        expected.prepend(QStringLiteral("./保存先"));
        EXPECT_EQ(contentOf(folder), QByteArrayLiteral("in the way"));
    }
    QStringList files = allFiles();
    files.sort();
    expected.sort();
    EXPECT_EQ(files, expected) << "a partial, temporary or channel 3 file was left: "
                               << files.join(u' ').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Faults, SaveUnderFaults,
    // A file size limit fails the write with EFBIG, whose words the system gives as on a full disk.
    ::testing::Values(FaultCase { "FolderMovedAway", Fault::FolderMovedAway, "保存先", "Path not found" },
        FaultCase { "FileInPlaceOfFolder", Fault::FileInPlaceOfFolder, "保存先", "Path not found" },
        FaultCase { "DiskFull", Fault::DiskFull, "2_x.bmp", "File too large" }),
    [](const auto& row) { return std::string(row.param.name); });

// The folder is gone before the first channel, as when a removable drive is pulled out while the
// dialog is open: one message and nothing written anywhere.
TEST_F(SaveUnderFaults, FolderGoneBeforeTheFirstChannelWritesNothing)
{
    ASSERT_TRUE(QDir(folder).removeRecursively());
    command.cmdSaveImage_Click();
    ASSERT_EQ(messageBox.shown.size(), 1);
    EXPECT_EQ(messageBox.shown[0].title, QStringLiteral("保存失敗"));
    EXPECT_TRUE(allFiles().isEmpty()) << allFiles().join(u' ').toStdString();
}

} // namespace
