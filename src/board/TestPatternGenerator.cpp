/*
 * Draws a moving test picture row by row as grey levels, packed bits or both. The constructor
 * prepares a raw gradient per channel; levelRamp passes it through the level table and keeps the
 * result, with its bits, for later frames. Each row is a copied slice of that gradient, with the
 * bar and the numbers laid over it as runs. Rendering writes to this cache, so two renders of the
 * same channel on one object must not overlap.
 */
#include "TestPatternGenerator.h"

#include "Binarizer.h"
#include "BoardConfig.h"
#include "DigitGlyphs.h"
#include "PackedBits.h"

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

// The % operator keeps the sign of the value, and the stripes move by a negative shift: -4 with
// modulus 256 becomes 252, a valid index.
int64_t positiveMod(int64_t value, int64_t modulus)
{
    const int64_t r = value % modulus;
    return r < 0 ? r + modulus : r;
}

// Binarizes a row of any length; the binarizer cuts a row at the board's widest image.
void binarizeLong(const uint8_t* levels, int64_t count, uint8_t level, uint8_t* bits)
{
    constexpr int64_t kChunk = BoardLimits::kMaxSide; // a multiple of 8
    // Each chunk begins on a whole byte, which makes done / 8 exact; a chunk size that is not a
    // multiple of 8 would misplace the bits.
    for (int64_t done = 0; done < count; done += kChunk)
        Binarizer::binarize(
            levels + done, static_cast<int32_t>(std::min(kChunk, count - done)), 1, level, bits + done / 8);
}

} // namespace

TestPatternGenerator::TestPatternGenerator(int32_t width, int32_t height)
    : m_width(width)
    , m_height(height)
{
    for (size_t c = 0; c < kLooks.size(); ++c) {
        const int32_t period = kLooks[c].period;
        auto& ramp = m_ramps[c];
        // A slice starts below period and runs for width pixels, so the extra period keeps the
        // copy inside the ramp.
        ramp.resize(static_cast<size_t>(std::max(width, height)) + static_cast<size_t>(period));
        // Levels climb from 40 to 199 and then drop back: with period 256, pixel 128 gives 40 +
        // 128 * 160 / 256 = 120.
        for (size_t i = 0; i < ramp.size(); ++i)
            ramp[i] = static_cast<uint8_t>(
                40 + (static_cast<int32_t>(i % static_cast<size_t>(period)) * 160) / period);
    }
}

// Rebuilds the channel's entry only when the table changes, or when bits are wanted that are
// absent or cut at another level. The returned reference shows new contents after the next rebuild
// for that channel.
const TestPatternGenerator::LevelRamp& TestPatternGenerator::levelRamp(
    int channel, const LevelTable& table, uint8_t binLevel, bool binarized)
{
    LevelRamp& cached = m_levelRamps[static_cast<size_t>(channel)];
    // A grey-only request can use an entry whatever its bits are.
    const bool sameBits = !binarized || (cached.binarized && cached.binLevel == binLevel);
    if (cached.table == table && sameBits)
        return cached;
    const std::vector<uint8_t>& raw = m_ramps[static_cast<size_t>(channel)];
    cached.table = table;
    cached.levels.resize(raw.size());
    table.apply(raw.data(), cached.levels.data(), raw.size());
    cached.binarized = binarized;
    cached.binLevel = binLevel;
    if (binarized) {
        const auto length = static_cast<int64_t>(raw.size());
        // Packed rows can be copied only from a byte boundary, so the ramp is packed eight times,
        // each starting one pixel later.
        for (int64_t phase = 0; phase < 8; ++phase) {
            auto& bits = cached.bits[static_cast<size_t>(phase)];
            bits.assign(static_cast<size_t>((length - phase + 7) / 8 + 1), 0);
            binarizeLong(cached.levels.data() + phase, length - phase, binLevel, bits.data());
        }
    }
    return cached;
}

// Splits the value from the last digit backwards and pads with zeros: 42 in six digits becomes
// 000042. The value must not be negative, and digits that do not fit are dropped.
TestPatternGenerator::Number TestPatternGenerator::numberAt(
    int64_t value, int digits, int64_t x, int64_t y, int64_t cell) const
{
    Number number;
    number.x = x;
    number.y = y;
    number.cell = cell;
    number.digits = digits;
    for (int d = digits - 1; d >= 0; --d, value /= 10)
        number.glyph[static_cast<size_t>(d)] = static_cast<int>(value % 10);
    return number;
}

// Clips the run to the image and drops it when nothing remains. The array needs room for the bar,
// both boxes and one run per glyph column of seven digits.
void TestPatternGenerator::addRun(RowRuns& row, int64_t x, int64_t w, uint8_t raw) const
{
    const int64_t x0 = std::max<int64_t>(0, x), x1 = std::min<int64_t>(m_width, x + w);
    if (x0 < x1)
        row.runs[static_cast<size_t>(row.count++)] = { x0, x1, raw };
}

void TestPatternGenerator::addNumber(RowRuns& row, int64_t y, const Number& number) const
{
    // A black box one cell wider than the digits all round, then the lit cells in white.
    const int64_t cell = number.cell;
    const int64_t advance = (DigitGlyphs::kColumns + 1) * cell;
    const int64_t boxTop = number.y - cell;
    if (y < boxTop || y >= boxTop + (DigitGlyphs::kRows + 2) * cell)
        return;
    // The advance includes a blank column after each digit, so adding one cell on the left leaves
    // equal margins at both ends.
    addRun(row, number.x - cell, number.digits * advance + cell, 0);
    if (y < number.y || y >= number.y + DigitGlyphs::kRows * cell)
        return;
    // Each glyph row covers cell image rows: with cell 4, the tenth row of the number (offset 9)
    // shows glyph row 2.
    const auto glyphRow = static_cast<int>((y - number.y) / cell);
    for (int d = 0; d < number.digits; ++d)
        for (int column = 0; column < DigitGlyphs::kColumns; ++column)
            if (DigitGlyphs::lit(number.glyph[static_cast<size_t>(d)], column, glyphRow))
                addRun(row, number.x + d * advance + column * cell, cell, 255);
}

void TestPatternGenerator::render(int channel, int64_t frame, uint8_t* grey)
{
    // Gain 1 and offset 0, the same on each call, so repeated frames find the cached ramp.
    static const LevelTable identity(1.0, 0);
    render(channel, frame, identity, 0, grey, nullptr);
}

// Either output may be null and is then skipped. An unknown channel or an empty size writes
// nothing, so the buffers keep what they held.
void TestPatternGenerator::render(
    int channel, int64_t frame, const LevelTable& table, int32_t binLevel, uint8_t* grey, uint8_t* binary)
{
    if (m_width <= 0 || m_height <= 0 || channel < 0 || channel >= static_cast<int>(kLooks.size()))
        return;
    const ChannelLook& look = kLooks[static_cast<size_t>(channel)];
    const auto level = static_cast<uint8_t>(std::clamp(binLevel, 0, 255));
    const LevelRamp& ramp = levelRamp(channel, table, level, binary != nullptr);

    // The lower limits keep tiny images from getting a zero step or a zero cell, which addNumber
    // divides by. At 640 x 480 the bar is 20 wide and moves 10 per frame, the large cell is 40 and
    // the small one 5.
    const int64_t barWidth = std::max(2, m_width / 32);
    const int64_t barX = positiveMod(frame * std::max(1, m_width / 64), m_width);
    const int64_t big = std::max(1, std::min(m_width / 16, m_height / 12));
    const Number channelNumber = numberAt(channel, 1, m_width / 16 + big, m_height / 8 + big, big);
    const int64_t small = std::max(1, std::min(m_width, m_height) / 96);
    // The counter returns to 000000 after 999999, and its box ends one small cell above the bottom
    // edge.
    const Number counter = numberAt(
        positiveMod(frame, 1000000), 6, 2 * small, m_height - (DigitGlyphs::kRows + 2) * small, small);

    const auto width = static_cast<size_t>(m_width);
    const size_t stride = (width + 7) / 8;
    for (int64_t y = 0; y < m_height; ++y) {
        uint8_t* greyRow = grey ? grey + static_cast<size_t>(y) * width : nullptr;
        uint8_t* bitRow = binary ? binary + static_cast<size_t>(y) * stride : nullptr;
        if (look.horizontal) {
            const uint8_t band
                = ramp.levels[static_cast<size_t>(positiveMod(y + frame * look.speed, look.period))];
            if (greyRow)
                std::memset(greyRow, band, width);
            if (bitRow)
                std::memset(bitRow, band > level ? 0xFF : 0x00, stride);
        } else {
            // The start falls by speed each frame, which moves the stripes right; slope shifts it
            // per row and makes them diagonal.
            const auto start
                = static_cast<size_t>(positiveMod(-frame * look.speed + y * look.slope, look.period));
            if (greyRow)
                std::memcpy(greyRow, ramp.levels.data() + start, width);
            // For start 13 this takes the copy packed from pixel 5 and skips one byte, which lands
            // on pixel 13.
            if (bitRow)
                std::memcpy(bitRow, ramp.bits[start % 8].data() + start / 8, stride);
        }
        // Drawn in the order the look is layered: bar, channel number, then counter on top.
        RowRuns runs;
        addRun(runs, barX, barWidth, look.bar);
        addNumber(runs, y, channelNumber);
        addNumber(runs, y, counter);
        for (int i = 0; i < runs.count; ++i) {
            const Run& run = runs.runs[static_cast<size_t>(i)];
            // Bar and digits go through the table like the gradient, so gain and offset affect the
            // whole picture. A level equal to the cut gives a 0 bit.
            const uint8_t value = table[run.raw];
            if (greyRow)
                std::memset(greyRow + run.x0, value, static_cast<size_t>(run.x1 - run.x0));
            if (bitRow)
                PackedBits::fill(bitRow, run.x0, run.x1, value > level);
        }
        // The copies and fills above work in whole bytes: a 10-pixel row takes 2 bytes, leaving 6
        // bits past the image to clear.
        if (bitRow)
            PackedBits::clearPadding(bitRow, m_width);
    }
}
