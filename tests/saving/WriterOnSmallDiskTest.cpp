#include "ComponentError.h"
#include "DiskFaults.h"
#include "FileWriter.h"
#include "ImageBuffer.h"
#include "SmallFileSystem.h"

#include <QDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

enum class Fault { DiskFull, FillsUpWhileWriting, ReadOnly, FolderRemoved };

struct WriterFaultCase {
    const char* name;
    Fault fault;
    const char* extension;
    bool inSet;
};

std::shared_ptr<ImageFrame> frameOf(int32_t width, int32_t height, uint32_t seed)
{
    auto frame = std::make_shared<ImageFrame>();
    frame->width = width;
    frame->height = height;
    frame->grey.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    // Noise, so that no format packs the image into less room than its pixels.
    for (uint8_t& level : frame->grey) {
        seed = seed * 1664525u + 1013904223u;
        level = static_cast<uint8_t>(seed >> 24);
    }
    return frame;
}

void save(FileWriter& writer, const QString& path, std::shared_ptr<const ImageFrame> frame, bool inSet)
{
    ImageBuffer image;
    image.setFrame(std::move(frame));
    if (inSet)
        writer.BeginSet();
    writer.FilePath(path);
    try {
        writer.SaveImage(image);
    } catch (...) {
        // As the save command does: the set is ended after a failure too.
        if (inSet)
            writer.EndSet();
        throw;
    }
    if (inSet)
        writer.EndSet();
}

class WriterOnSmallDisk : public ::testing::TestWithParam<WriterFaultCase> { };

// The writer alone on a real small file system that fills up, turns read-only or loses the folder,
// alone and in a set: the save fails with the system's reason in words and its error number,
// leaves an earlier file under the name byte for byte, and leaves no new or temporary file. A full
// disk used to pass for success with an empty file whenever the image was smaller than Qt's write
// buffer (every small PNG), since the buffered write's failure was never looked at.
TEST_P(WriterOnSmallDisk, FailsWithTheReasonAndLeavesTheOldFileAlone)
{
    QString whyNot;
    if (!SmallFileSystem::available(whyNot))
        GTEST_SKIP() << qPrintable(whyNot);
    if (!SmallFileSystem::runHere(int64_t { 512 } * 1024))
        return;
    const WriterFaultCase& row = GetParam();
    const QString root = SmallFileSystem::folder();
    const QString folder = root + QStringLiteral("/images");
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString target = folder + QStringLiteral("/0_x.") + QLatin1String(row.extension);

    FileWriter writer;
    QByteArray before;
    if (row.fault != Fault::FolderRemoved) {
        save(writer, target, frameOf(16, 12, 1), false);
        before = DiskFaults::contentOf(target);
        ASSERT_FALSE(before.isEmpty());
    }
    // A small image fits Qt's write buffer whole; a large one meets the full disk midway, after
    // the room left has been written.
    std::shared_ptr<ImageFrame> next = frameOf(16, 12, 2);
    int32_t number = ErrorNumber::DiskFull;
    QString words = QStringLiteral("No space left on device");
    switch (row.fault) {
    case Fault::DiskFull:
        DiskFaults::fill(root + QStringLiteral("/filler"));
        break;
    case Fault::FillsUpWhileWriting:
        next = frameOf(256, 256, 2);
        DiskFaults::fill(root + QStringLiteral("/filler"), 8192);
        break;
    case Fault::ReadOnly:
        number = ErrorNumber::PermissionDenied;
        words = DiskFaults::makeReadOnly(root, folder);
        break;
    case Fault::FolderRemoved:
        ASSERT_TRUE(QDir(folder).removeRecursively());
        number = ErrorNumber::PathNotFound;
        words = QStringLiteral("Path not found");
        break;
    }

    try {
        save(writer, target, next, row.inSet);
        ADD_FAILURE() << "the save passed for a success";
    } catch (const ComponentError& error) {
        EXPECT_EQ(error.number(), number) << error.description().toStdString();
        EXPECT_TRUE(error.description().contains(words)) << error.description().toStdString();
        const QString named
            = row.fault == Fault::FolderRemoved ? QStringLiteral("images") : QStringLiteral("0_x.");
        EXPECT_TRUE(error.description().contains(named)) << error.description().toStdString();
    }
    if (row.fault == Fault::FolderRemoved) {
        EXPECT_EQ(DiskFaults::entries(root), QStringList()) << "a folder or file was made";
        return;
    }
    EXPECT_EQ(DiskFaults::entries(folder), QStringList { QFileInfo(target).fileName() })
        << "a new or temporary file was left";
    EXPECT_EQ(DiskFaults::contentOf(target), before) << "the earlier file was not kept byte for byte";
}

std::vector<WriterFaultCase> writerFaultCases()
{
    const std::pair<const char*, Fault> faults[]
        = { { "DiskFull", Fault::DiskFull }, { "FillsUpWhileWriting", Fault::FillsUpWhileWriting },
              { "ReadOnly", Fault::ReadOnly }, { "FolderRemoved", Fault::FolderRemoved } };
    std::vector<WriterFaultCase> rows;
    for (const auto& [name, fault] : faults)
        for (const char* extension : { "png", "bmp", "jpg", "pgm" })
            for (const bool inSet : { false, true })
                rows.push_back({ name, fault, extension, inSet });
    return rows;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, WriterOnSmallDisk, ::testing::ValuesIn(writerFaultCases()), [](const auto& row) {
        return std::string(row.param.name) + "_" + row.param.extension
            + (row.param.inSet ? "_InASet" : "_Alone");
    });

} // namespace
