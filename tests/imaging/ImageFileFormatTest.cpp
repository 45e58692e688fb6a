#include "ImageFileFormat.h"

#include <QByteArray>
#include <QString>
#include <gtest/gtest.h>

namespace {

// Catches an extension matched with case, a mistaken suffix, or an unknown one not falling back
// to BMP.
TEST(ImageFileFormat, KnownExtensionsElseBmp)
{
    const struct {
        const char* path;
        const char* format;
    } cases[] = { { "/d/0_a.bmp", "bmp" }, { "/d/0_a.PNG", "png" }, { "/d/0_a.pgm", "pgm" },
        { "/d/0_a.jpeg", "jpeg" }, { "/d/0_a.raw", "bmp" }, { "/d/0_a", "bmp" }, { "/d/0_a.", "bmp" },
        { "/d.png/0_a", "bmp" }, { "/d/0_a.png.txt", "bmp" }, { "/d/0_画 像.Pbm", "pbm" },
        { "/d/0_a.tif", "tiff" }, { "/d/0_a.TIFF", "tiff" }, { "/d/0_a.tiff.bak", "bmp" } };
    for (const auto& c : cases)
        EXPECT_EQ(imageFileFormatFor(QString::fromUtf8(c.path)), QByteArray(c.format)) << c.path;
}

} // namespace
