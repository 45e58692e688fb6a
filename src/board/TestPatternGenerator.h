#pragma once

#include <array>
#include <cstdint>
#include <vector>

// The built-in moving test pattern of each channel: a moving gradient whose direction differs
// per channel, a sweeping bar, the channel number drawn large and a frame counter. Rows are
// written with memcpy and memset so that a 2048 x 2048 frame costs a few milliseconds.
class TestPatternGenerator {
public:
    TestPatternGenerator() = default;
    TestPatternGenerator(int32_t width, int32_t height);

    // Writes width x height grey levels of the channel's pattern at the given frame into out.
    void render(int channel, int64_t frame, uint8_t* out) const;

private:
    void fillBackground(int channel, int64_t frame, uint8_t* out) const;
    void fillRect(uint8_t* out, int64_t x, int64_t y, int64_t w, int64_t h, uint8_t value) const;
    void drawNumber(uint8_t* out, int64_t value, int digits, int64_t x, int64_t y, int64_t cell) const;

    int32_t m_width = 0;
    int32_t m_height = 0;
    // One gradient ramp per channel, a period longer than the width so a row is one memcpy.
    std::array<std::vector<uint8_t>, 4> m_ramps;
};
