#pragma once

#include <QByteArray>
#include <QString>

// The image file format a path is written in, chosen by its extension compared without case:
// bmp, png, pgm, pbm, ppm, xbm, xpm, jpg, jpeg, tif and tiff (TIFF through Qt's image formats
// plugins) where Qt writes that format; BMP for any other extension, for none, and for a known one
// whose writer is not installed. Returns the format name QImageWriter takes.
QByteArray imageFileFormatFor(const QString& path);
