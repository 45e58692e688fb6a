#include "FileWriter.h"
#include "ComponentError.h"
#include "ImageBuffer.h"
#include "TestFrames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace {

uint8_t expectedLevel(const ImageFrame& frame, int32_t x, int32_t y)
{
    return frame.hasGrey() ? patternLevel(x, y) : (patternBit(x, y) ? 255 : 0);
}

uint32_t littleEndian(const QByteArray& bytes, int offset, int size)
{
    uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | static_cast<uint8_t>(bytes[offset + i]);
    return value;
}

QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class WriterFixture : public ::testing::Test {
protected:
    QString pathOf(const QString& name) const { return folder.filePath(name); }

    void save(const QString& path, std::shared_ptr<const ImageFrame> frame)
    {
        image.setFrame(std::move(frame));
        writer.FilePath(path);
        writer.SaveImage(image);
    }

    QStringList entries() const
    {
        return QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }

    QTemporaryDir folder;
    ImageBuffer image;
    FileWriter writer;
};

struct RoundTripCase {
    const char* extension;
    ImageContent content;
};

class RoundTrip : public WriterFixture, public ::testing::WithParamInterface<RoundTripCase> { };

// Catches lost or shifted pixels, rows padded wrongly for odd widths, the binary plane written
// inverted or the wrong plane written for an image holding both. Widths 4 and 64 give rows of
// whole 4-byte multiples, which the BMP writer takes from the frame without a copy.
TEST_P(RoundTrip, QtReadsBackEveryPixel)
{
    for (int32_t width : { 1, 3, 4, 7, 9, 33, 64 }) {
        const auto frame = patternFrame(width, 5, GetParam().content);
        const QString path
            = pathOf(QStringLiteral("w%1.%2").arg(width).arg(QLatin1String(GetParam().extension)));
        save(path, frame);
        const QImage back(path);
        ASSERT_FALSE(back.isNull()) << path.toStdString();
        ASSERT_EQ(back.size(), QSize(width, 5));
        for (int32_t y = 0; y < 5; ++y)
            for (int32_t x = 0; x < width; ++x) {
                const uint8_t level = expectedLevel(*frame, x, y);
                ASSERT_EQ(back.pixel(x, y), qRgb(level, level, level))
                    << path.toStdString() << " " << x << "," << y;
            }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, RoundTrip,
    ::testing::Values(RoundTripCase { "bmp", ImageContent::Grey },
        RoundTripCase { "bmp", ImageContent::Binary }, RoundTripCase { "bmp", ImageContent::Both },
        RoundTripCase { "png", ImageContent::Grey }, RoundTripCase { "png", ImageContent::Binary },
        RoundTripCase { "pgm", ImageContent::Grey }, RoundTripCase { "pgm", ImageContent::Binary },
        RoundTripCase { "ppm", ImageContent::Grey }, RoundTripCase { "pbm", ImageContent::Binary },
        RoundTripCase { "xbm", ImageContent::Binary }, RoundTripCase { "tif", ImageContent::Grey },
        RoundTripCase { "tiff", ImageContent::Binary }, RoundTripCase { "TIF", ImageContent::Both },
        RoundTripCase { "raw", ImageContent::Grey }));

struct ContentCase {
    const char* name;
    const char* fileName;
    QByteArray magic;
};

class FileContent : public WriterFixture, public ::testing::WithParamInterface<ContentCase> { };

// Reading back decodes by content, so it cannot tell a TIFF name holding BMP bytes: the first
// bytes can. Catches a format table entry that is ignored or a plugin that is missing.
TEST_P(FileContent, FollowsTheExtension)
{
    save(pathOf(QString::fromUtf8(GetParam().fileName)), patternFrame(9, 5, ImageContent::Grey));
    EXPECT_EQ(contentsOf(pathOf(QString::fromUtf8(GetParam().fileName))).left(GetParam().magic.size()),
        GetParam().magic);
}

INSTANTIATE_TEST_SUITE_P(Table, FileContent,
    ::testing::Values(ContentCase { "Tif", "0_a.tif", QByteArray("II*\0", 4) },
        ContentCase { "Tiff", "0_a.Tiff", QByteArray("II*\0", 4) },
        ContentCase { "Png", "0_a.png", QByteArray("\x89PNG") },
        ContentCase { "UnknownIsBmp", "0_a.raw", QByteArray("BM") }),
    [](const auto& row) { return std::string(row.param.name); });

struct BmpHeaderCase {
    ImageContent content;
    uint32_t bitsPerPixel;
    uint32_t paletteEntries;
};

class BmpHeader : public WriterFixture, public ::testing::WithParamInterface<BmpHeaderCase> { };

// Catches a BMP that an ordinary viewer would misread: another depth than 8 (grey) or 1 (binary),
// a palette that is not the grey ramp or black and white, rows not padded to four bytes, or
// padding that is not zero (left uninitialised, or read past the frame's last row).
TEST_P(BmpHeader, DepthPaletteAndRowPadding)
{
    for (int32_t width : { 1, 3, 4, 7, 9, 33, 64 }) {
        save(pathOf(QStringLiteral("h.bmp")), patternFrame(width, 3, GetParam().content));
        const QByteArray bytes = contentsOf(pathOf(QStringLiteral("h.bmp")));
        ASSERT_GE(bytes.size(), 54);
        EXPECT_EQ(bytes.left(2), QByteArray("BM"));
        EXPECT_EQ(littleEndian(bytes, 28, 2), GetParam().bitsPerPixel) << width;
        EXPECT_EQ(littleEndian(bytes, 30, 4), 0u) << "uncompressed";
        EXPECT_EQ(littleEndian(bytes, 46, 4), GetParam().paletteEntries);
        const uint32_t palette = 14 + littleEndian(bytes, 14, 4);
        for (uint32_t i = 0; i < GetParam().paletteEntries; ++i) {
            const uint32_t grey = GetParam().paletteEntries == 2 ? i * 255 : i;
            ASSERT_EQ(littleEndian(bytes, static_cast<int>(palette + 4 * i), 3), grey * 0x010101u) << i;
        }
        const uint32_t rowBytes = (static_cast<uint32_t>(width) * GetParam().bitsPerPixel + 31) / 32 * 4;
        EXPECT_EQ(littleEndian(bytes, 10, 4), palette + 4 * GetParam().paletteEntries);
        EXPECT_EQ(static_cast<uint32_t>(bytes.size()), littleEndian(bytes, 10, 4) + rowBytes * 3) << width;
        const uint32_t usedBytes = (static_cast<uint32_t>(width) * GetParam().bitsPerPixel + 7) / 8;
        for (uint32_t row = 0; row < 3; ++row)
            for (uint32_t b = usedBytes; b < rowBytes; ++b)
                ASSERT_EQ(bytes[static_cast<int>(littleEndian(bytes, 10, 4) + row * rowBytes + b)], 0)
                    << "width " << width << " row " << row << " byte " << b;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, BmpHeader,
    ::testing::Values(BmpHeaderCase { ImageContent::Grey, 8, 256 },
        BmpHeaderCase { ImageContent::Both, 8, 256 }, BmpHeaderCase { ImageContent::Binary, 1, 2 }));

// Catches a save that needs a grab first: the buffer's power-on black 512 x 480 is written.
TEST_F(WriterFixture, SavesTheBlackPowerOnImage)
{
    writer.FilePath(pathOf(QStringLiteral("0_a.bmp")));
    writer.SaveImage(image);
    const QImage back(pathOf(QStringLiteral("0_a.bmp")));
    EXPECT_EQ(back.size(), QSize(512, 480));
    EXPECT_EQ(back.pixel(511, 479), qRgb(0, 0, 0));
}

// Catches names that are mangled on the way to the file system.
TEST_F(WriterFixture, JapaneseNamesWithSpacesWork)
{
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("画像 フォルダ")));
    const QString path = pathOf(QStringLiteral("画像 フォルダ/2_テスト 画像.bmp"));
    save(path, patternFrame(9, 4));
    EXPECT_EQ(QImage(path).pixel(8, 3), qRgb(patternLevel(8, 3), patternLevel(8, 3), patternLevel(8, 3)));
}

// Catches an existing file that is not replaced, or replaced by a mix of old and new content.
TEST_F(WriterFixture, ReplacesAnExistingFileWhole)
{
    const QString path = pathOf(QStringLiteral("a.bmp"));
    save(path, patternFrame(200, 100));
    save(path, flatFrame(3, 2, 77));
    EXPECT_EQ(QImage(path).size(), QSize(3, 2));
    EXPECT_EQ(QImage(path).pixel(2, 1), qRgb(77, 77, 77));
    EXPECT_EQ(entries(), QStringList { QStringLiteral("a.bmp") });
}

// Catches a link replaced by a plain file instead of the file it names being written, as an
// editor writes it.
TEST_F(WriterFixture, WritesTheFileALinkNames)
{
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("real")));
    const QString real = pathOf(QStringLiteral("real/a.png"));
    save(real, flatFrame(3, 2, 10));
    ASSERT_TRUE(QFile::link(real, pathOf(QStringLiteral("link.png"))));
    save(pathOf(QStringLiteral("link.png")), flatFrame(3, 2, 99));
    EXPECT_TRUE(QFileInfo(pathOf(QStringLiteral("link.png"))).isSymLink());
    EXPECT_EQ(QImage(real).pixel(2, 1), qRgb(99, 99, 99));
    EXPECT_EQ(QDir(pathOf(QStringLiteral("real"))).entryList(QDir::Files | QDir::Hidden),
        QStringList { QStringLiteral("a.png") });
}

// Catches a write failure (here the file-size limit, as a full disk would) that truncates the
// existing file, leaves the temporary file behind, or is reported as success.
TEST_F(WriterFixture, FailedWriteLeavesTheOldFileAndNoTemporary)
{
    const QString path = pathOf(QStringLiteral("keep.bmp"));
    save(path, flatFrame(4, 4, 9));
    const QByteArray before = contentsOf(path);

    rlimit old {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    small.rlim_cur = 4096;
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool threw = false;
    try {
        save(path, patternFrame(300, 300));
    } catch (const ComponentError& error) {
        threw = true;
        EXPECT_FALSE(error.description().isEmpty());
        EXPECT_TRUE(error.description().contains(QStringLiteral("keep.bmp")));
    }
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_TRUE(threw);
    EXPECT_EQ(contentsOf(path), before);
    EXPECT_EQ(entries(), QStringList { QStringLiteral("keep.bmp") });
}

// Within a set nothing is in place before EndSet, which puts every file in place: catches a
// set that replaces an old file early, loses a file, or leaves a temporary behind.
TEST_F(WriterFixture, SetPutsItsFilesInPlaceAtTheEnd)
{
    const QString kept = pathOf(QStringLiteral("0_s.bmp"));
    save(kept, flatFrame(2, 2, 5));
    const QByteArray before = contentsOf(kept);
    writer.BeginSet();
    for (int i = 0; i < 3; ++i)
        save(pathOf(QStringLiteral("%1_s.bmp").arg(i)), flatFrame(3 + i, 2, static_cast<uint8_t>(60 + i)));
    EXPECT_EQ(contentsOf(kept), before);
    EXPECT_FALSE(QFile::exists(pathOf(QStringLiteral("1_s.bmp"))));
    writer.EndSet();
    for (int i = 0; i < 3; ++i) {
        const QImage back(pathOf(QStringLiteral("%1_s.bmp").arg(i)));
        EXPECT_EQ(back.size(), QSize(3 + i, 2));
        EXPECT_EQ(back.pixel(0, 0), qRgb(60 + i, 60 + i, 60 + i));
    }
    EXPECT_EQ(entries(),
        (QStringList { QStringLiteral("0_s.bmp"), QStringLiteral("1_s.bmp"), QStringLiteral("2_s.bmp") }));
}

// A file that cannot be put in place at EndSet (a folder took its name meanwhile) fails the set
// there: the files before it are in place, it and the later ones are not, no temporary is left,
// and a writer dropped within a set leaves nothing either.
TEST_F(WriterFixture, SetFailingAtTheEndKeepsTheFilesBeforeAndNoTemporaries)
{
    writer.BeginSet();
    for (int i = 0; i < 3; ++i)
        save(pathOf(QStringLiteral("%1_f.bmp").arg(i)), flatFrame(4, 4, 9));
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("1_f.bmp/inside")));
    EXPECT_THROW(writer.EndSet(), ComponentError);
    EXPECT_FALSE(QImage(pathOf(QStringLiteral("0_f.bmp"))).isNull());
    EXPECT_EQ(entries(), (QStringList { QStringLiteral("0_f.bmp"), QStringLiteral("1_f.bmp") }));

    {
        FileWriter dropped;
        dropped.BeginSet();
        dropped.FilePath(pathOf(QStringLiteral("never.bmp")));
        dropped.SaveImage(image);
    }
    EXPECT_EQ(entries(), (QStringList { QStringLiteral("0_f.bmp"), QStringLiteral("1_f.bmp") }));
}

struct TargetFailureCase {
    const char* name;
    int32_t number;
};

class TargetFailure : public WriterFixture, public ::testing::WithParamInterface<TargetFailureCase> { };

// Catches a bad target that is created, written elsewhere or passed off as saved.
TEST_P(TargetFailure, ThrowsAndCreatesNothing)
{
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("in the way.bmp")));
    QFile plain(pathOf(QStringLiteral("plain")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    const QStringList before = entries();
    try {
        save(pathOf(QString::fromUtf8(GetParam().name)), patternFrame(5, 5));
        FAIL() << GetParam().name << " was written";
    } catch (const ComponentError& error) {
        EXPECT_EQ(error.number(), GetParam().number) << GetParam().name;
        EXPECT_FALSE(error.description().isEmpty());
    }
    EXPECT_EQ(entries(), before);
}

INSTANTIATE_TEST_SUITE_P(Table, TargetFailure,
    ::testing::Values(TargetFailureCase { "missing/0_a.bmp", ErrorNumber::PathNotFound },
        TargetFailureCase { "plain/0_a.bmp", ErrorNumber::PathNotFound },
        TargetFailureCase { "in the way.bmp", ErrorNumber::FileAccess }));

// Catches a save without a path writing somewhere (the working folder) instead of failing.
TEST(FileWriterPath, NeverSetThrows)
{
    FileWriter writer;
    ImageBuffer image;
    try {
        writer.SaveImage(image);
        FAIL() << "saved without a path";
    } catch (const ComponentError& error) {
        EXPECT_EQ(error.number(), ErrorNumber::BadFileName);
    }
}

} // namespace
