#include "ComponentError.h"
#include "EncodingBuffer.h"
#include "FileWriter.h"
#include "FrameImages.h"
#include "ImageBuffer.h"
#include "ScriptedCalls.h"
#include "TestFrames.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <functional>

namespace {

using Call = FileSystemCalls::Call;

bool aligned(const char* data) { return reinterpret_cast<uintptr_t>(data) % EncodingBuffer::kAlignment == 0; }

// The encoding buffer is a file in memory to the image writers: a seek back overwrites, a seek
// past the end leaves zeros, and a read gives back what was written; each restart empties it but
// keeps its aligned memory. Catches a buffer given up per image (the kernel zeroes a fresh one's
// pages again), memory that is not aligned for a direct write, and bytes lost when it grows.
TEST(EncodingBuffer, KeepsItsAlignedMemoryAndActsAsAFile)
{
    EncodingBuffer buffer;
    buffer.restart(10000);
    ASSERT_TRUE(aligned(buffer.data()));
    ASSERT_EQ(buffer.write("abc", 3), 3);
    ASSERT_TRUE(buffer.seek(10));
    ASSERT_EQ(buffer.write("xyz", 3), 3);
    ASSERT_TRUE(buffer.seek(1));
    ASSERT_EQ(buffer.write("B", 1), 1);
    EXPECT_EQ(QByteArray(buffer.data(), static_cast<qsizetype>(buffer.byteCount())),
        QByteArray("aBc\0\0\0\0\0\0\0xyz", 13));
    ASSERT_TRUE(buffer.seek(9));
    EXPECT_EQ(buffer.read(10), QByteArray("\0xyz", 4));

    const char* memory = buffer.data();
    const size_t capacity = buffer.capacity();
    buffer.restart(5000);
    EXPECT_EQ(buffer.byteCount(), 0u);
    EXPECT_EQ(buffer.data(), memory) << "the memory was given up between two images";
    EXPECT_EQ(buffer.capacity(), capacity);

    const QByteArray large(30000, 'q');
    ASSERT_EQ(buffer.write("start", 5), 5);
    ASSERT_EQ(buffer.write(large), large.size());
    EXPECT_TRUE(aligned(buffer.data()));
    EXPECT_EQ(QByteArray(buffer.data(), static_cast<qsizetype>(buffer.byteCount())), "start" + large);
}

// The file an image must give: what the writer's encoder makes of it.
QByteArray bmpOf(const ImageFrame& frame)
{
    QByteArray bytes;
    QBuffer device(&bytes);
    device.open(QIODevice::WriteOnly);
    QImageWriter(&device, "bmp").write(bmpImage(frame));
    return bytes;
}

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct DirectCase {
    const char* name;
    int width;
    int height;
    std::function<void(ScriptedCalls&)> script;
    // The times the writer turns direct writing on or off; 0 for an image written through the
    // page cache alone.
    size_t toggles;
    // The error the save fails with, 0 for none.
    int error;
};

class DirectWrite : public ::testing::TestWithParam<DirectCase> { };

// A large file (from 1 MiB) is written to the disk directly, past the page cache, its last
// partial block through the cache; a small one through the cache alone. Either way the file holds
// exactly the encoded bytes, also when the system refuses direct writing, takes the writes in
// pieces that end inside a block, or interrupts them; a failure to go back to the cache fails the
// save with the reason and leaves the old file. Catches a tail written at the wrong offset, an
// unaligned piece sent directly (EINVAL), or a refusal taken for a failed save.
TEST_P(DirectWrite, WritesExactlyTheEncodedBytes)
{
    const DirectCase& row = GetParam();
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("0_d.bmp"));
    {
        FileWriter first;
        ImageBuffer old;
        old.setFrame(flatFrame(8, 8, 3));
        first.FilePath(path);
        first.SaveImage(old);
    }
    const QByteArray before = contentOf(path);

    ScriptedCalls calls;
    row.script(calls);
    FileWriter writer(calls);
    ImageBuffer image;
    const auto frame = patternFrame(row.width, row.height);
    image.setFrame(frame);
    writer.FilePath(path);
    int error = 0;
    QString reason;
    try {
        // Twice, so that the second image is written from the memory the first was.
        writer.SaveImage(image);
        writer.SaveImage(image);
    } catch (const ComponentError& failure) {
        error = failure.number();
        reason = failure.description();
    }
    EXPECT_EQ(static_cast<size_t>(std::count(calls.made.begin(), calls.made.end(), Call::DirectWrites)),
        row.error ? row.toggles : 2 * row.toggles);
    if (row.error) {
        EXPECT_NE(error, 0);
        EXPECT_TRUE(reason.contains(QString::fromLocal8Bit(std::strerror(row.error))))
            << reason.toStdString();
        EXPECT_EQ(contentOf(path), before);
    } else {
        EXPECT_EQ(error, 0);
        const QByteArray expected = bmpOf(*frame);
        ASSERT_EQ(expected.size() >= (1 << 20), row.toggles > 0) << "the image is not of the case's size";
        EXPECT_TRUE(contentOf(path) == expected) << "the file is not the encoded image";
    }
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Table, DirectWrite,
    ::testing::Values(DirectCase { "LargeFileGoesDirect", 1500, 1000, [](ScriptedCalls&) {}, 2, 0 },
        DirectCase { "SmallFileThroughTheCache", 300, 200, [](ScriptedCalls&) {}, 0, 0 },
        DirectCase { "DirectRefused", 1500, 1000,
            [](ScriptedCalls& calls) {
                calls.failSet = true;
                calls.failing = Call::DirectWrites;
                calls.error = EINVAL;
            },
            1, 0 },
        DirectCase { "PiecesEndingInsideABlockAndInterrupted", 1500, 1000,
            [](ScriptedCalls& calls) {
                calls.writeLimit = 100000;
                calls.interruptWrites = true;
            },
            2, 0 },
        DirectCase {
            "PiecesOfWholeBlocks", 1500, 1000, [](ScriptedCalls& calls) { calls.writeLimit = 65536; }, 2, 0 },
        DirectCase {
            "NoUnnamedFiles", 1500, 1000, [](ScriptedCalls& calls) { calls.noUnnamed = true; }, 2, 0 },
        DirectCase { "BackToTheCacheFails", 1500, 1000,
            [](ScriptedCalls& calls) {
                calls.failSet = true;
                calls.failing = Call::DirectWrites;
                calls.error = EIO;
                calls.failFrom = 2;
            },
            2, EIO }),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
