/*
 * Sets or clears runs of pixels in packed rows: whole bytes by memset, partly covered ones through
 * a mask that leaves their other pixels alone.
 */
#include "PackedBits.h"

#include <cstring>

namespace {
void apply(uint8_t& byte, uint8_t mask, bool on)
{
    byte = on ? static_cast<uint8_t>(byte | mask) : static_cast<uint8_t>(byte & ~mask);
}
} // namespace

void PackedBits::fill(uint8_t* row, int64_t x0, int64_t x1, bool on)
{
    if (x0 >= x1)
        return;
    const int64_t first = x0 / 8;
    const int64_t last = (x1 - 1) / 8;
    // Pixel x is bit 7 - x % 8 of byte x / 8.
    const auto head = static_cast<uint8_t>(0xFFu >> (x0 % 8));
    const auto tail = static_cast<uint8_t>(0xFFu << (7 - (x1 - 1) % 8));
    // A run inside one byte needs both masks at once: [2, 5) gives 0x3F & 0xF8 = 0x38, the bits of
    // pixels 2 to 4.
    if (first == last) {
        apply(row[first], static_cast<uint8_t>(head & tail), on);
        return;
    }
    apply(row[first], head, on);
    std::memset(row + first + 1, on ? 0xFF : 0x00, static_cast<size_t>(last - first - 1));
    apply(row[last], tail, on);
}

void PackedBits::clearPadding(uint8_t* row, int32_t width)
{
    // At a multiple of 8 there is no padding, and width / 8 would index the byte after the row.
    if (width > 0 && width % 8 != 0)
        row[width / 8] &= static_cast<uint8_t>(0xFFu << (8 - width % 8));
}

void PackedBits::fillPlane(uint8_t* plane, int32_t width, int32_t height, bool on)
{
    const auto stride = static_cast<size_t>((width + 7) / 8);
    for (int32_t y = 0; y < height; ++y) {
        uint8_t* row = plane + static_cast<size_t>(y) * stride;
        std::memset(row, on ? 0xFF : 0x00, stride);
        clearPadding(row, width);
    }
}
