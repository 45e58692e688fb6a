#include "TestPatternGenerator.h"

#include "DigitGlyphs.h"

#include <algorithm>
#include <cstring>

namespace {

struct ChannelLook {
    int32_t period; // gradient period in pixels
    int32_t speed; // pixels per frame
    int32_t slope; // ramp shift per row: 0 vertical stripes, others diagonal
    bool horizontal; // horizontal bands instead of stripes
    uint8_t bar; // grey level of the sweeping bar
};

constexpr std::array<ChannelLook, 4> kLooks { {
    { 256, 4, 0, false, 255 },
    { 384, 6, 1, false, 0 },
    { 320, 5, -2, false, 255 },
    { 288, 3, 0, true, 0 },
} };

int64_t positiveMod(int64_t value, int64_t modulus)
{
    const int64_t r = value % modulus;
    return r < 0 ? r + modulus : r;
}

} // namespace

TestPatternGenerator::TestPatternGenerator(int32_t width, int32_t height)
    : m_width(width)
    , m_height(height)
{
    for (size_t c = 0; c < kLooks.size(); ++c) {
        const int32_t period = kLooks[c].period;
        auto& ramp = m_ramps[c];
        ramp.resize(static_cast<size_t>(std::max(width, height)) + static_cast<size_t>(period));
        for (size_t i = 0; i < ramp.size(); ++i)
            ramp[i] = static_cast<uint8_t>(
                40 + (static_cast<int32_t>(i % static_cast<size_t>(period)) * 160) / period);
    }
}

void TestPatternGenerator::fillBackground(int channel, int64_t frame, uint8_t* out) const
{
    const ChannelLook& look = kLooks[static_cast<size_t>(channel)];
    const uint8_t* ramp = m_ramps[static_cast<size_t>(channel)].data();
    const auto width = static_cast<size_t>(m_width);
    for (int32_t y = 0; y < m_height; ++y) {
        uint8_t* row = out + static_cast<size_t>(y) * width;
        if (look.horizontal) {
            std::memset(row, ramp[positiveMod(y + frame * look.speed, look.period)], width);
        } else {
            const int64_t start = positiveMod(-frame * look.speed + int64_t { y } * look.slope, look.period);
            std::memcpy(row, ramp + start, width);
        }
    }
}

void TestPatternGenerator::fillRect(
    uint8_t* out, int64_t x, int64_t y, int64_t w, int64_t h, uint8_t value) const
{
    const int64_t x0 = std::max<int64_t>(0, x), x1 = std::min<int64_t>(m_width, x + w);
    const int64_t y0 = std::max<int64_t>(0, y), y1 = std::min<int64_t>(m_height, y + h);
    if (x0 >= x1)
        return;
    for (int64_t row = y0; row < y1; ++row)
        std::memset(out + row * m_width + x0, value, static_cast<size_t>(x1 - x0));
}

void TestPatternGenerator::drawNumber(
    uint8_t* out, int64_t value, int digits, int64_t x, int64_t y, int64_t cell) const
{
    const int64_t advance = (DigitGlyphs::kColumns + 1) * cell;
    fillRect(out, x - cell, y - cell, digits * advance + cell, (DigitGlyphs::kRows + 2) * cell, 0);
    for (int d = digits - 1; d >= 0; --d, value /= 10) {
        const int digit = static_cast<int>(value % 10);
        for (int row = 0; row < DigitGlyphs::kRows; ++row)
            for (int column = 0; column < DigitGlyphs::kColumns; ++column)
                if (DigitGlyphs::lit(digit, column, row))
                    fillRect(out, x + d * advance + column * cell, y + row * cell, cell, cell, 255);
    }
}

void TestPatternGenerator::render(int channel, int64_t frame, uint8_t* out) const
{
    if (m_width <= 0 || m_height <= 0 || channel < 0 || channel >= static_cast<int>(kLooks.size()))
        return;
    fillBackground(channel, frame, out);
    const int64_t barWidth = std::max(2, m_width / 32);
    const int64_t barX = positiveMod(frame * std::max(1, m_width / 64), m_width);
    fillRect(out, barX, 0, barWidth, m_height, kLooks[static_cast<size_t>(channel)].bar);
    const int64_t big = std::max(1, std::min(m_width / 16, m_height / 12));
    drawNumber(out, channel, 1, m_width / 16 + big, m_height / 8 + big, big);
    const int64_t small = std::max(1, std::min(m_width, m_height) / 96);
    drawNumber(
        out, positiveMod(frame, 1000000), 6, 2 * small, m_height - (DigitGlyphs::kRows + 2) * small, small);
}
