#include "ImageFileFormat.h"

#include <QFileInfo>
#include <QImageWriter>
#include <array>

namespace {

// A fixed table, so that a plugin that happens to be installed does not decide what a name means.
// docs/image-files.md shows it to the operator.
struct KnownExtension {
    const char* extension;
    const char* format;
};

constexpr std::array<KnownExtension, 11> kKnown { { { "bmp", "bmp" }, { "png", "png" }, { "pgm", "pgm" },
    { "pbm", "pbm" }, { "ppm", "ppm" }, { "xbm", "xbm" }, { "xpm", "xpm" }, { "jpg", "jpg" },
    { "jpeg", "jpeg" }, { "tif", "tiff" }, { "tiff", "tiff" } } };

} // namespace

QByteArray imageFileFormatFor(const QString& path)
{
    // Asked once: the list comes from the image plugins, which are looked up at every call.
    static const QList<QByteArray> supported = QImageWriter::supportedImageFormats();
    const QByteArray suffix = QFileInfo(path).suffix().toLower().toLatin1();
    for (const KnownExtension& known : kKnown)
        if (suffix == known.extension && supported.contains(QByteArray(known.format)))
            return QByteArray(known.format);
    return "bmp";
}
