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
