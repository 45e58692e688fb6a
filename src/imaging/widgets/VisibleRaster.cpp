#include "VisibleRaster.h"

#include "ZoomMapping.h"

#include <array>
#include <cstring>

namespace {

const std::array<uint32_t, 256>& greyTable()
{
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> levels {};
        for (uint32_t level = 0; level < 256; ++level)
            levels[level] = qRgb(static_cast<int>(level), static_cast<int>(level), static_cast<int>(level));
        return levels;
    }();
    return table;
}

} // namespace

void VisibleRaster::clear()
{
    m_builtFrame.reset();
    m_image = QImage();
}

const QImage& VisibleRaster::build(
    const std::shared_ptr<const ImageFrame>& framePointer, double zoom, const QRect& visible)
{
    if (framePointer == m_builtFrame && zoom == m_builtZoom && visible == m_builtRect && !m_image.isNull())
        return m_image;
    ensureSize(visible.size());
    m_builtFrame.reset();
    if (visible.isEmpty() || !framePointer)
        return m_image;
    const ImageFrame& frame = *framePointer;
    fillIndexTable(m_columns, visible.left(), visible.width(), zoom, frame.width);
    fillIndexTable(m_rows, visible.top(), visible.height(), zoom, frame.height);
    const bool grey = frame.hasGrey();
    // At zoom 1 the columns run one by one and the lookup can skip the table.
    m_identityColumns = m_columns.back() - m_columns.front() == visible.width() - 1;
    if (!grey) {
        m_bytes.resize(m_columns.size());
        m_masks.resize(m_columns.size());
        for (size_t i = 0; i < m_columns.size(); ++i) {
            m_bytes[i] = m_columns[i] / 8;
            m_masks[i] = static_cast<uint8_t>(0x80u >> (m_columns[i] % 8));
        }
    }
    const auto lineBytes = static_cast<size_t>(visible.width()) * sizeof(uint32_t);
    for (int32_t y = 0; y < visible.height(); ++y) {
        auto* target = reinterpret_cast<uint32_t*>(m_image.scanLine(y));
        // Zoomed in, consecutive screen rows show the same image row: copy rather than rebuild.
        if (y > 0 && m_rows[static_cast<size_t>(y)] == m_rows[static_cast<size_t>(y) - 1])
            std::memcpy(target, m_image.constScanLine(y - 1), lineBytes);
        else if (grey)
            fillGreyRow(frame, m_rows[static_cast<size_t>(y)], target);
        else
            fillBinaryRow(frame, m_rows[static_cast<size_t>(y)], target);
    }
    m_builtFrame = framePointer;
    m_builtZoom = zoom;
    m_builtRect = visible;
    return m_image;
}

void VisibleRaster::ensureSize(const QSize& size)
{
    if (m_image.size() != size)
        m_image = size.isEmpty() ? QImage() : QImage(size, QImage::Format_RGB32);
}

void VisibleRaster::fillGreyRow(const ImageFrame& frame, int32_t sourceRow, uint32_t* target) const
{
    const std::array<uint32_t, 256>& levels = greyTable();
    const uint8_t* row
        = frame.grey.data() + static_cast<size_t>(sourceRow) * static_cast<size_t>(frame.width);
    // Locals, so that the compiler need not reload the table through `this` after every store.
    const int32_t* columns = m_columns.data();
    const size_t count = m_columns.size();
    if (m_identityColumns) {
        const uint8_t* source = row + columns[0];
        for (size_t x = 0; x < count; ++x)
            target[x] = levels[source[x]];
        return;
    }
    for (size_t x = 0; x < count; ++x)
        target[x] = levels[row[columns[x]]];
}

void VisibleRaster::fillBinaryRow(const ImageFrame& frame, int32_t sourceRow, uint32_t* target) const
{
    const uint8_t* row
        = frame.binary.data() + static_cast<size_t>(sourceRow) * static_cast<size_t>(frame.binaryStride());
    const int32_t* bytes = m_bytes.data();
    const uint8_t* masks = m_masks.data();
    const size_t count = m_columns.size();
    for (size_t x = 0; x < count; ++x)
        target[x] = (row[bytes[x]] & masks[x]) ? 0xffffffffu : 0xff000000u;
}
