#pragma once

#include "ImageFrame.h"

#include <QImage>
#include <QRect>
#include <vector>

// Builds the visible part of a zoomed frame, nearest neighbour, into one reused Grayscale8 image,
// so that painting costs the visible pixels whatever the zoom.
class VisibleRaster {
public:
    // `visible` is in zoomed-image screen pixels (0, 0 = the image's top left) and lies within
    // the zoomed extent; the frame must be consistent. The result is valid until the next build.
    const QImage& build(const ImageFrame& frame, double zoom, const QRect& visible);

    // The image column behind each column of the last build.
    const std::vector<int32_t>& columns() const { return m_columns; }

private:
    void ensureSize(const QSize& size);
    void fillGreyRow(const ImageFrame& frame, int32_t sourceRow, uint8_t* target) const;
    void fillBinaryRow(const ImageFrame& frame, int32_t sourceRow, uint8_t* target) const;

    QImage m_image;
    std::vector<int32_t> m_columns;
    std::vector<int32_t> m_rows;
    // For binary frames: each column's byte offset within a row and its bit mask.
    std::vector<int32_t> m_bytes;
    std::vector<uint8_t> m_masks;
};
