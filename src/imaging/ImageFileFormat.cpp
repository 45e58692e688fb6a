#include "ImageFileFormat.h"

#include <QFileInfo>
#include <QImageWriter>

QByteArray imageFileFormatFor(const QString& path)
{
    // A fixed list, so that a plugin that happens to be installed does not decide what a name means.
    static const QList<QByteArray> known = { "bmp", "png", "pgm", "pbm", "ppm", "xbm", "xpm", "jpg", "jpeg" };
    // Asked once: the list comes from the image plugins, which are looked up at every call.
    static const QList<QByteArray> supported = QImageWriter::supportedImageFormats();
    QByteArray suffix = QFileInfo(path).suffix().toLower().toLatin1();
    if (known.contains(suffix) && supported.contains(suffix))
        return suffix;
    return "bmp";
}
