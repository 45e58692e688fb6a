/*
 * Scales by lookup: build first works out the source column of each screen column and the source
 * row of each screen row, then fills the image line by line from those tables. The row fillers
 * rely on the column tables, so these must be complete before the first line. Image and tables are
 * members, reused from one build to the next.
 */
#include "VisibleRaster.h"

#include "ZoomMapping.h"

#include <cstring>

const QImage& VisibleRaster::build(const ImageFrame& frame, double zoom, const QRect& visible)
{
    ensureSize(visible.size());
    // Returns before the tables are touched, so columns() still describes the build before.
    if (visible.isEmpty())
        return m_image;
    fillIndexTable(m_columns, visible.left(), visible.width(), zoom, frame.width);
    fillIndexTable(m_rows, visible.top(), visible.height(), zoom, frame.height);
    const bool grey = frame.hasGrey();
    if (!grey) {
        m_bytes.resize(m_columns.size());
        m_masks.resize(m_columns.size());
        for (size_t i = 0; i < m_columns.size(); ++i) {
            m_bytes[i] = m_columns[i] / 8;
            // The leftmost pixel is the highest bit: column 10 lies in byte 1 under mask 0x20.
            m_masks[i] = static_cast<uint8_t>(0x80u >> (m_columns[i] % 8));
        }
    }
    const auto lineBytes = static_cast<size_t>(visible.width());
    for (int32_t y = 0; y < visible.height(); ++y) {
        // scanLine detaches the image if a caller kept a copy of it, so that copy keeps its
        // picture.
        uint8_t* target = m_image.scanLine(y);
        // Zoomed in, consecutive screen rows show the same image row: copy rather than rebuild.
        if (y > 0 && m_rows[static_cast<size_t>(y)] == m_rows[static_cast<size_t>(y) - 1])
            std::memcpy(target, m_image.constScanLine(y - 1), lineBytes);
        else if (grey)
            fillGreyRow(frame, m_rows[static_cast<size_t>(y)], target);
        else
            fillBinaryRow(frame, m_rows[static_cast<size_t>(y)], target);
    }
    return m_image;
}

void VisibleRaster::ensureSize(const QSize& size)
{
    // New pixels start uninitialised, which is fine because build writes every visible one.
    if (m_image.size() != size)
        m_image = size.isEmpty() ? QImage() : QImage(size, QImage::Format_Grayscale8);
}

void VisibleRaster::fillGreyRow(const ImageFrame& frame, int32_t sourceRow, uint8_t* target) const
{
    // Grey rows follow each other without padding, width bytes apart; binary rows are binaryStride
    // bytes apart.
    const uint8_t* row = frame.grey.data() + static_cast<size_t>(sourceRow) * static_cast<size_t>(frame.width);
    for (size_t x = 0; x < m_columns.size(); ++x)
        target[x] = row[m_columns[x]];
}

void VisibleRaster::fillBinaryRow(const ImageFrame& frame, int32_t sourceRow, uint8_t* target) const
{
    const uint8_t* row =
        frame.binary.data() + static_cast<size_t>(sourceRow) * static_cast<size_t>(frame.binaryStride());
    for (size_t x = 0; x < m_columns.size(); ++x)
        target[x] = (row[m_bytes[x]] & m_masks[x]) ? 255 : 0;
}
