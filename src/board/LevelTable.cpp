/*
 * Computes the level for all 256 raw values once, then maps whole buffers by lookup.
 */
#include "LevelTable.h"

#include <algorithm>
#include <cmath>
#include <cstring>

LevelTable::LevelTable(double gain, int32_t offset)
{
    // A table is made per channel and grab; gain 1, the normal mode's, needs no floating point.
    const bool unitGain = gain == 1.0;
    for (int raw = 0; raw < 256; ++raw) {
        uint8_t value = 0;
        if (unitGain) {
            // Widened to 64 bits so that a large offset cannot overflow before the clamp.
            value = static_cast<uint8_t>(std::clamp<int64_t>(int64_t { raw } + offset, 0, 255));
        } else {
            const double scaled = std::isfinite(gain) ? std::round(raw * gain) : 255.0;
            // Raw 100 with gain 1.5 and offset -20 gives 150 - 20 = 130.
            value = static_cast<uint8_t>(std::clamp(scaled + offset, 0.0, 255.0));
        }
        m_table[static_cast<size_t>(raw)] = value;
        // Stays true only while every entry equals its index, which lets apply copy instead of
        // looking up.
        m_identity = m_identity && m_table[static_cast<size_t>(raw)] == raw;
    }
}

void LevelTable::apply(const uint8_t* in, uint8_t* out, size_t count) const
{
    if (m_identity) {
        if (in != out)
            std::memmove(out, in, count);
        return;
    }
    const uint8_t* table = m_table.data();
    for (size_t i = 0; i < count; ++i)
        out[i] = table[in[i]];
}
