#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// The board's analogue front end as a 256-entry table: level = clamp(round(raw x gain) + offset),
// so a grab applies gain and offset with one lookup per pixel.
class LevelTable {
public:
    LevelTable(double gain, int32_t offset);

    uint8_t operator[](uint8_t raw) const { return m_table[raw]; }
    bool isIdentity() const { return m_identity; }
    bool operator==(const LevelTable&) const = default;
    // out[i] = table[in[i]] for count pixels; in and out may be the same buffer.
    void apply(const uint8_t* in, uint8_t* out, size_t count) const;

private:
    std::array<uint8_t, 256> m_table {};
    bool m_identity = true;
};
