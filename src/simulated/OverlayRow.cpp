/*
 * Composes the overlays of one band of rows. The order of calls is reset, any number of draws,
 * finish, then a write for each row. finish first has flatten turn the overlapping runs into
 * disjoint pieces that cover the whole width, which the grey writers walk, and then derives from
 * those pieces the two masks that the 1-bit writers combine with a background. The writers change
 * nothing in the object, so one finish serves many rows.
 */
#include "OverlayRow.h"

#include "PackedBits.h"

#include <algorithm>
#include <cstring>

void OverlayRow::reset(int32_t width)
{
    m_width = std::max(width, 0);
    m_runs.clear();
}

void OverlayRow::draw(int64_t x0, int64_t x1, uint8_t level)
{
    x0 = std::max<int64_t>(x0, 0);
    x1 = std::min<int64_t>(x1, m_width);
    if (x0 < x1)
        m_runs.push_back({ x0, x1, level });
}

void OverlayRow::flatten()
{
    // Between two neighbouring run edges every pixel shows the same run: the last drawn that
    // covers the stretch, or the background. A band holds a few dozen runs at most.
    m_edges.clear();
    // The row's own ends are edges too, so the pieces reach across the row even where nothing was
    // drawn: width 10 with a run [3, 6) gives the edges 0, 3, 6, 10.
    m_edges.push_back(0);
    m_edges.push_back(m_width);
    for (const Piece& run : m_runs) {
        m_edges.push_back(run.x0);
        m_edges.push_back(run.x1);
    }
    std::sort(m_edges.begin(), m_edges.end());
    m_edges.erase(std::unique(m_edges.begin(), m_edges.end()), m_edges.end());
    m_pieces.clear();
    for (size_t i = 0; i + 1 < m_edges.size(); ++i) {
        const int64_t x0 = m_edges[i], x1 = m_edges[i + 1];
        int16_t level = -1;
        for (auto run = m_runs.rbegin(); run != m_runs.rend(); ++run)
            if (run->x0 <= x0 && run->x1 >= x1) {
                level = run->level;
                break;
            }
        // Neighbours of one level merge, so that adjacent lit cells are one memset.
        if (!m_pieces.empty() && m_pieces.back().level == level)
            m_pieces.back().x1 = x1;
        else
            m_pieces.push_back({ x0, x1, level });
    }
}

void OverlayRow::finish(uint8_t binLevel)
{
    flatten();
    const auto stride = static_cast<size_t>((m_width + 7) / 8);
    m_keep.assign(stride, 0xFF);
    m_set.assign(stride, 0x00);
    for (const Piece& piece : m_pieces) {
        if (piece.level < 0)
            continue;
        // With keep cleared over the piece the background has no say there, and set alone decides
        // the pixel: 1 only for a level strictly above binLevel.
        PackedBits::fill(m_keep.data(), piece.x0, piece.x1, false);
        PackedBits::fill(m_set.data(), piece.x0, piece.x1, piece.level > binLevel);
    }
    // keep started as all ones, so without this its padding bits would let the background's
    // padding, or the ones of an all-on row, into the output. Those of set are 0 already.
    if (stride > 0)
        PackedBits::clearPadding(m_keep.data(), m_width);
}

void OverlayRow::writeGrey(uint8_t* row, const uint8_t* background) const
{
    for (const Piece& piece : m_pieces) {
        const auto length = static_cast<size_t>(piece.x1 - piece.x0);
        if (piece.level < 0)
            std::memcpy(row + piece.x0, background + piece.x0, length);
        else
            std::memset(row + piece.x0, piece.level, length);
    }
}

void OverlayRow::writeGrey(uint8_t* row, uint8_t background) const
{
    for (const Piece& piece : m_pieces)
        std::memset(row + piece.x0, piece.level < 0 ? background : piece.level,
            static_cast<size_t>(piece.x1 - piece.x0));
}

// The masks never alias the rows, which lets the compiler do these loops in vector code.
void OverlayRow::writeBits(uint8_t* __restrict row, const uint8_t* __restrict background) const
{
    const uint8_t* __restrict keep = m_keep.data();
    const uint8_t* __restrict set = m_set.data();
    const size_t stride = m_keep.size();
    for (size_t i = 0; i < stride; ++i)
        row[i] = static_cast<uint8_t>((background[i] & keep[i]) | set[i]);
}

void OverlayRow::writeBits(uint8_t* __restrict row, bool on) const
{
    const size_t stride = m_keep.size();
    // Over a background of 0 there is nothing to keep, so the set mask is the row.
    if (!on) {
        std::memcpy(row, m_set.data(), stride);
        return;
    }
    const uint8_t* __restrict keep = m_keep.data();
    const uint8_t* __restrict set = m_set.data();
    for (size_t i = 0; i < stride; ++i)
        row[i] = static_cast<uint8_t>(keep[i] | set[i]);
}
