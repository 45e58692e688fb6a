#pragma once

#include "ImageFrame.h"

#include <QImage>

// Checks and conversions between our frames and Qt's images.

// Whether the planes the frame claims have the sizes its width and height need; code that walks
// the planes checks this first rather than read past them.
bool isConsistent(const ImageFrame& frame);

// The frame as a Qt image: the grey plane as Grayscale8 when there is one, else the binary plane
// as Mono with a black (0) and white (1) palette. Null for an inconsistent or empty frame.
QImage toQImage(const ImageFrame& frame);

// The frame as Qt's BMP writer takes it without converting: the grey plane as Indexed8 with the
// 256-grey palette (Grayscale8 would be converted to that, pixel by pixel, on every write), else
// the binary plane as Mono. The writer writes whole image lines as the file's 4-byte-padded rows,
// so a frame whose rows are already a multiple of 4 bytes is shared rather than copied (then the
// image is valid only while the frame lives, and must only be read); other frames are copied with
// zeroed padding. Null for an inconsistent or empty frame.
QImage bmpImage(const ImageFrame& frame);
