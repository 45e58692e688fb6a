#pragma once

#include "GreyShuffle.h"
#include "ImageFrame.h"

#include <QImage>
#include <QRect>
#include <memory>
#include <vector>

// Builds the visible part of a zoomed frame, nearest neighbour, into one reused image, so that
// painting costs the visible pixels whatever the zoom. The image is RGB32, each grey level spread
// to the three colours: Qt draws RGB32 onto a window about ten times faster than Grayscale8 or Indexed8,
// whose drawing converts every pixel on each paint.
class VisibleRaster {
public:
    // How zoomed grey rows are made: level by level, or by byte shuffles where the CPU has them.
    enum class RowKernel { Gather, Shuffle };
    static RowKernel fastestKernel();

    // Shuffle falls back to Gather on a CPU without it.
    explicit VisibleRaster(RowKernel kernel = fastestKernel());

    // `visible` is in zoomed-image screen pixels (0, 0 = the image's top left) and lies within
    // the zoomed extent; the frame must be consistent. The result is valid until the next build.
    // Frames are immutable once published, so the same frame, zoom and rectangle as last time
    // return the last result unbuilt (a repaint for the trace or an exposure costs only the blit).
    const QImage& build(const std::shared_ptr<const ImageFrame>& frame, double zoom, const QRect& visible);
    // Lets go of the last frame and its picture.
    void clear();

    // The image column behind each column of the last build.
    const std::vector<int32_t>& columns() const { return m_columns; }

private:
    void ensureSize(const QSize& size);
    // The column and row tables for the zoom, rectangle and frame size, kept while they stay.
    void mapIndices(const ImageFrame& frame, double zoom, const QRect& visible);
    void prefetchGreyRow(const ImageFrame& frame, int32_t sourceRow) const;
    void fillGreyRow(const ImageFrame& frame, int32_t sourceRow, uint32_t* target);
    void fillBinaryRow(const ImageFrame& frame, int32_t sourceRow, uint32_t* target) const;

    RowKernel m_kernel;
    QImage m_image;
    std::vector<int32_t> m_columns;
    std::vector<int32_t> m_rows;
    // The first pixels of a zoomed grey row, when the kernel is Shuffle.
    GreyShuffle m_shuffle;
    // The rest of a zoomed row's grey levels, gathered before they are spread to RGB32.
    std::vector<uint8_t> m_gathered;
    // For binary frames: each column's byte offset within a row and its bit mask.
    std::vector<int32_t> m_bytes;
    std::vector<uint8_t> m_masks;
    bool m_identityColumns = false;
    bool m_mapped = false;
    double m_mappedZoom = 0.0;
    QRect m_mappedRect;
    QSize m_mappedFrameSize;
    std::shared_ptr<const ImageFrame> m_builtFrame;
    double m_builtZoom = 0.0;
    QRect m_builtRect;
};
