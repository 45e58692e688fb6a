/*
 * Turns a frame's grey or binary plane into a QImage for the encoder, grey winning when both are
 * there. Both conversions return a null image for an inconsistent or empty frame, which the caller
 * has to test for. toQImage always copies the pixels, while bmpImage may point into the frame, so
 * the frame must then outlive the image.
 */
#include "FrameImages.h"

#include <cstring>

bool isConsistent(const ImageFrame& frame)
{
    // Checked before the casts below, which would turn a negative size into a huge one.
    if (frame.width < 0 || frame.height < 0)
        return false;
    const auto rows = static_cast<size_t>(frame.height);
    if (frame.hasGrey() && frame.grey.size() != static_cast<size_t>(frame.width) * rows)
        return false;
    if (frame.hasBinary() && frame.binary.size() != static_cast<size_t>(frame.binaryStride()) * rows)
        return false;
    return true;
}

namespace {

QImage copyRows(const uint8_t* source, int32_t stride, int32_t width, int32_t height, QImage::Format format)
{
    // QImage pads its rows to 4 bytes, so rows are copied one at a time; the padding after
    // `stride` bytes stays unset.
    QImage image(width, height, format);
    for (int32_t y = 0; y < height; ++y)
        std::memcpy(image.scanLine(y), source + static_cast<size_t>(y) * static_cast<size_t>(stride),
            static_cast<size_t>(stride));
    return image;
}

const QList<QRgb>& greyPalette()
{
    // Entry i is grey level i, so a plane's bytes serve unchanged as palette indexes.
    static const QList<QRgb> palette = [] {
        QList<QRgb> levels;
        levels.reserve(256);
        for (int level = 0; level < 256; ++level)
            levels.append(qRgb(level, level, level));
        return levels;
    }();
    return palette;
}

} // namespace

QImage bmpImage(const ImageFrame& frame)
{
    if (!isConsistent(frame) || frame.width == 0 || frame.height == 0)
        return {};
    const bool grey = frame.hasGrey();
    const uint8_t* planes = grey ? frame.grey.data() : frame.binary.data();
    const int32_t stride = grey ? frame.width : frame.binaryStride();
    const QImage::Format format = grey ? QImage::Format_Indexed8 : QImage::Format_Mono;
    QImage image;
    // Rows that already end on a 4-byte boundary match QImage's layout and are shared: a grey
    // width of 640 is, 641 is copied.
    if (stride % 4 == 0) {
        // Qt takes a writable buffer here, which keeps the colour table from detaching (copying)
        // the planes; the image is only ever read.
        image = QImage(const_cast<uint8_t*>(planes), frame.width, frame.height, stride, format);
    } else {
        image = copyRows(planes, stride, frame.width, frame.height, format);
        // Clears the padding copyRows left: at grey width 5 a row takes 8 bytes, and bytes 5 to 7
        // become zero.
        for (int32_t y = 0; y < frame.height; ++y)
            std::memset(image.scanLine(y) + stride, 0, static_cast<size_t>(image.bytesPerLine() - stride));
    }
    image.setColorTable(grey ? greyPalette() : QList<QRgb> { qRgb(0, 0, 0), qRgb(255, 255, 255) });
    return image;
}

QImage toQImage(const ImageFrame& frame)
{
    if (!isConsistent(frame) || frame.width == 0 || frame.height == 0)
        return {};
    if (frame.hasGrey())
        return copyRows(frame.grey.data(), frame.width, frame.width, frame.height, QImage::Format_Grayscale8);
    QImage image
        = copyRows(frame.binary.data(), frame.binaryStride(), frame.width, frame.height, QImage::Format_Mono);
    // Bit 0 shows as black and bit 1 as white, the same as in bmpImage.
    image.setColorTable({ qRgb(0, 0, 0), qRgb(255, 255, 255) });
    return image;
}
