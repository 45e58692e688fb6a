#pragma once

#include <QByteArray>
#include <QString>

// The image file format a path is written in: its extension when Qt writes that format losslessly
// or as a common photo format (bmp, png, pgm, pbm, ppm, xbm, xpm, jpg, jpeg), compared without
// case; BMP for any other extension and for none.
QByteArray imageFileFormatFor(const QString& path);
