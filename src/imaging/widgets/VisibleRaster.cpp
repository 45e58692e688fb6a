#include "VisibleRaster.h"

#include "VectorUnit.h"
#include "ZoomMapping.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// qRgb(level, level, level) by shifts, without a dependent table load.
inline uint32_t opaqueGrey(uint8_t level)
{
    const uint32_t l = level;
    return 0xff000000u | (l << 16) | (l << 8) | l;
}

// A row of grey levels as opaque RGB32, sixteen pixels per step with SSE2 (part of every x86-64
// CPU): each byte is doubled into 16 bits and again into 32, then made opaque.
void spreadGreyRow(const uint8_t* source, size_t count, uint32_t* target)
{
    size_t x = 0;
#if defined(__SSE2__)
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xff000000u));
    for (; x + 16 <= count; x += 16) {
        const __m128i levels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + x));
        const __m128i low = _mm_unpacklo_epi8(levels, levels);
        const __m128i high = _mm_unpackhi_epi8(levels, levels);
        auto* out = reinterpret_cast<__m128i*>(target + x);
        _mm_storeu_si128(out, _mm_or_si128(_mm_unpacklo_epi16(low, low), opaque));
        _mm_storeu_si128(out + 1, _mm_or_si128(_mm_unpackhi_epi16(low, low), opaque));
        _mm_storeu_si128(out + 2, _mm_or_si128(_mm_unpacklo_epi16(high, high), opaque));
        _mm_storeu_si128(out + 3, _mm_or_si128(_mm_unpackhi_epi16(high, high), opaque));
    }
#endif
    for (; x < count; ++x)
        target[x] = opaqueGrey(source[x]);
}

} // namespace

VisibleRaster::RowKernel VisibleRaster::fastestKernel()
{
    return GreyShuffle::supported() ? RowKernel::Shuffle : RowKernel::Gather;
}

VisibleRaster::VisibleRaster(RowKernel kernel)
    : m_kernel(GreyShuffle::supported() ? kernel : RowKernel::Gather)
{
}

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
    // The paint that asks for this has just run Qt's fills.
    VectorUnit::clearUpperState();
    ensureSize(visible.size());
    m_builtFrame.reset();
    if (visible.isEmpty() || !framePointer)
        return m_image;
    const ImageFrame& frame = *framePointer;
    mapIndices(frame, zoom, visible);
    const bool grey = frame.hasGrey();
    const auto lineBytes = static_cast<size_t>(visible.width()) * sizeof(uint32_t);
    // One detach for the whole image rather than one per scanLine call.
    uchar* pixels = m_image.bits();
    const auto bytesPerLine = static_cast<size_t>(m_image.bytesPerLine());
    for (int32_t y = 0; y < visible.height(); ++y) {
        auto* target = reinterpret_cast<uint32_t*>(pixels + static_cast<size_t>(y) * bytesPerLine);
        const size_t row = static_cast<size_t>(y);
        // Zoomed in, consecutive screen rows show the same image row: copy rather than rebuild.
        if (y > 0 && m_rows[row] == m_rows[row - 1]) {
            std::memcpy(target, target - bytesPerLine / sizeof(uint32_t), lineBytes);
            continue;
        }
        // Zoomed out the rows skip image rows, which defeats the hardware's prefetching: the next
        // row shown is asked for while this one is built.
        if (grey && row + 1 < m_rows.size() && m_rows[row + 1] != m_rows[row])
            prefetchGreyRow(frame, m_rows[row + 1]);
        if (grey)
            fillGreyRow(frame, m_rows[row], target);
        else
            fillBinaryRow(frame, m_rows[row], target);
    }
    m_builtFrame = framePointer;
    m_builtZoom = zoom;
    m_builtRect = visible;
    return m_image;
}

void VisibleRaster::mapIndices(const ImageFrame& frame, double zoom, const QRect& visible)
{
    // Each new frame of a freerun has the size and zoom of the last, and working out each index
    // divides: the tables stay until one of them changes.
    const QSize frameSize(frame.width, frame.height);
    if (m_mapped && zoom == m_mappedZoom && visible == m_mappedRect && frameSize == m_mappedFrameSize)
        return;
    fillIndexTable(m_columns, visible.left(), visible.width(), zoom, frame.width);
    fillIndexTable(m_rows, visible.top(), visible.height(), zoom, frame.height);
    // At zoom 1 the columns run one by one and the lookup can skip the table.
    m_identityColumns = m_columns.back() - m_columns.front() == visible.width() - 1;
    if (m_kernel == RowKernel::Shuffle && !m_identityColumns)
        m_shuffle.plan(m_columns, frame.width);
    else
        m_shuffle.clear();
    m_gathered.resize(m_columns.size());
    m_bytes.resize(m_columns.size());
    m_masks.resize(m_columns.size());
    for (size_t i = 0; i < m_columns.size(); ++i) {
        m_bytes[i] = m_columns[i] / 8;
        m_masks[i] = static_cast<uint8_t>(0x80u >> (m_columns[i] % 8));
    }
    m_mapped = true;
    m_mappedZoom = zoom;
    m_mappedRect = visible;
    m_mappedFrameSize = frameSize;
}

void VisibleRaster::ensureSize(const QSize& size)
{
    if (m_image.size() != size)
        m_image = size.isEmpty() ? QImage() : QImage(size, QImage::Format_RGB32);
}

void VisibleRaster::prefetchGreyRow(const ImageFrame& frame, int32_t sourceRow) const
{
    const uint8_t* row
        = frame.grey.data() + static_cast<size_t>(sourceRow) * static_cast<size_t>(frame.width);
    constexpr int32_t kCacheLine = 64;
    for (int32_t x = m_columns.front(); x <= m_columns.back(); x += kCacheLine)
        __builtin_prefetch(row + x);
    __builtin_prefetch(row + m_columns.back());
}

void VisibleRaster::fillGreyRow(const ImageFrame& frame, int32_t sourceRow, uint32_t* target)
{
    const uint8_t* row
        = frame.grey.data() + static_cast<size_t>(sourceRow) * static_cast<size_t>(frame.width);
    // Locals, so that the compiler need not reload the table through `this` after every store.
    const int32_t* columns = m_columns.data();
    const size_t count = m_columns.size();
    if (m_identityColumns) {
        spreadGreyRow(row + columns[0], count, target);
        return;
    }
    // Zoomed, the shuffles make what they can; the levels of the rest are gathered into a row
    // first and then spread in vector code, fewer instructions per pixel than spreading each
    // gathered level on its own.
    size_t x = m_shuffle.pixels();
    if (x > 0)
        m_shuffle.run(row, target);
    const size_t first = x;
    uint8_t* gathered = m_gathered.data();
    for (; x + 4 <= count; x += 4) {
        gathered[x] = row[columns[x]];
        gathered[x + 1] = row[columns[x + 1]];
        gathered[x + 2] = row[columns[x + 2]];
        gathered[x + 3] = row[columns[x + 3]];
    }
    for (; x < count; ++x)
        gathered[x] = row[columns[x]];
    spreadGreyRow(gathered + first, count - first, target + first);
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
