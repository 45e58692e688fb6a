#include "ImageFileFormat.h"

#include <QFileInfo>
#include <QImageWriter>

QByteArray imageFileFormatFor(const QString& path)
{
    // A fixed list, so that a plugin that happens to be installed does not decide what a name means.
    static const QList<QByteArray> known = { "bmp", "png", "pgm", "pbm", "ppm", "xbm", "xpm", "jpg", "jpeg" };
    const QByteArray suffix = QFileInfo(path).suffix().toLower().toLatin1();
    if (known.contains(suffix) && QImageWriter::supportedImageFormats().contains(suffix))
        return suffix;
    return "bmp";
}
