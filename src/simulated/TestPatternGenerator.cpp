/*
 * Draws a channel's moving test picture, a grey gradient under a sweeping bar, the channel number
 * and a six-digit frame counter, as grey levels, packed bits or both. The constructor prepares the
 * raw gradients, and levelRamp caches them per channel, mapped through the level table and
 * binarized. render cuts the image into bands of rows that share one overlay, builds a row only
 * when its background differs from the one above, and copies the others. The caches and row
 * buffers are members that render rewrites, so calls on one object must not overlap.
 */
#include "TestPatternGenerator.h"

#include "Binarizer.h"
#include "BoardLimits.h"
#include "DigitGlyphs.h"
#include "StreamingCopy.h"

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

// Indexed by channel number; render draws nothing for a channel without an entry.
constexpr std::array<ChannelLook, 4> kLooks { {
    { 256, 4, 0, false, 255 },
    { 384, 6, 1, false, 0 },
    { 320, 5, -2, false, 255 },
    { 288, 3, 0, true, 0 },
} };

// The result lies in 0 to modulus - 1 for negative values too, where % alone would keep the sign:
// -90 with modulus 320 gives 230, and -700 gives -60, then 260.
int64_t positiveMod(int64_t value, int64_t modulus)
{
    // Most calls step a phase by less than the modulus, which needs no division.
    if (value >= 0 && value < modulus)
        return value;
    if (value < 0 && value >= -modulus)
        return value + modulus;
    if (value >= modulus && value < 2 * modulus)
        return value - modulus;
    const int64_t r = value % modulus;
    return r < 0 ? r + modulus : r;
}

// Binarizes a row of any length; the binarizer cuts a row at the board's widest image.
void binarizeLong(const uint8_t* levels, int64_t count, uint8_t level, uint8_t* bits)
{
    constexpr int64_t kChunk = BoardLimits::kMaxSide; // a multiple of 8
    // done stays a multiple of 8, so each chunk's bits begin on a whole byte and done / 8 drops
    // nothing.
    for (int64_t done = 0; done < count; done += kChunk)
        Binarizer::binarize(
            levels + done, static_cast<int32_t>(std::min(kChunk, count - done)), 1, level, bits + done / 8);
}

} // namespace

TestPatternGenerator::TestPatternGenerator(int32_t width, int32_t height, Stores stores)
    : m_width(width)
    , m_height(height)
    , m_streamed(stores == Stores::Streamed
          || (stores == Stores::BySize && int64_t { width } * int64_t { height } >= kStreamedFrom))
{
    // Only the streamed path builds its rows in these buffers; otherwise rows are made in place in
    // the caller's planes.
    if (m_streamed && width > 0) {
        m_greyRow.resize(static_cast<size_t>(width));
        m_bitRow.resize((static_cast<size_t>(width) + 7) / 8);
    }
    for (size_t c = 0; c < kLooks.size(); ++c) {
        const int32_t period = kLooks[c].period;
        auto& ramp = m_ramps[c];
        // One period longer than the longer side, so a row can start at any phase below the period
        // and still read a full width of levels.
        ramp.resize(static_cast<size_t>(std::max(width, height)) + static_cast<size_t>(period));
        // Levels climb from 40 and drop back after each period. With period 256, index 128 gives
        // 40 + 128 * 160 / 256 = 120, and index 255 gives 199.
        for (size_t i = 0; i < ramp.size(); ++i)
            ramp[i] = static_cast<uint8_t>(
                40 + (static_cast<int32_t>(i % static_cast<size_t>(period)) * 160) / period);
    }
}

// Rebuilds a channel's cached ramp only when the table changes, or when bits are wanted and the
// cached ones are absent or made for another binarizer level. A grey-only call accepts a cache
// that also holds bits.
const TestPatternGenerator::LevelRamp& TestPatternGenerator::levelRamp(
    int channel, const LevelTable& table, uint8_t binLevel, bool binarized)
{
    LevelRamp& cached = m_levelRamps[static_cast<size_t>(channel)];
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
        // A packed row can be read only from a byte boundary, so the ramp is binarized eight
        // times, each starting one pixel later. Any start pixel then falls on a whole byte of one
        // of the eight copies.
        for (int64_t phase = 0; phase < 8; ++phase) {
            auto& bits = cached.bits[static_cast<size_t>(phase)];
            bits.assign(static_cast<size_t>((length - phase + 7) / 8 + 1), 0);
            binarizeLong(cached.levels.data() + phase, length - phase, binLevel, bits.data());
        }
    }
    return cached;
}

// Splits the value into decimal digits from the right, with leading zeros: 42 in six digits
// becomes 0 0 0 0 4 2. The value must not be negative, and digits beyond the count are dropped.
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

// Clips the run to the image and drops it if nothing is left; x1 is exclusive. In a 640-pixel row,
// a 20-pixel bar at 630 becomes 630 to 640 and does not wrap round.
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
    // Each digit's advance already includes a gap of one cell, so the last gap serves as the right
    // margin and only the left one is added.
    addRun(row, number.x - cell, number.digits * advance + cell, 0);
    if (y < number.y || y >= number.y + DigitGlyphs::kRows * cell)
        return;
    const auto glyphRow = static_cast<int>((y - number.y) / cell);
    // Neighbouring lit cells of a glyph row are one run.
    for (int d = 0; d < number.digits; ++d) {
        const int digit = number.glyph[static_cast<size_t>(d)];
        for (int column = 0; column < DigitGlyphs::kColumns; ++column) {
            if (!DigitGlyphs::lit(digit, column, glyphRow))
                continue;
            const int first = column;
            // Asks about one column past the last, so lit has to answer false there for the run to
            // end.
            while (DigitGlyphs::lit(digit, column + 1, glyphRow))
                ++column;
            addRun(row, number.x + d * advance + first * cell, (column - first + 1) * cell, 255);
        }
    }
}

void TestPatternGenerator::render(int channel, int64_t frame, uint8_t* grey)
{
    // One table shared by all calls, so repeated plain renders find the channel's ramp still
    // cached. Without a binary plane no ramp bits are made.
    static const LevelTable identity(1.0, 0);
    render(channel, frame, identity, 0, grey, nullptr);
}

// Collects the rows where the overlay can change: the image's edges, each number's box edges and
// each glyph row's start. Clamping, sorting and removing duplicates leaves rising bounds, with no
// empty band between two neighbours.
void TestPatternGenerator::findBands(const Number& first, const Number& second)
{
    m_bands.assign({ 0, m_height });
    for (const Number* number : { &first, &second }) {
        m_bands.push_back(number->y - number->cell);
        m_bands.push_back(number->y + (DigitGlyphs::kRows + 1) * number->cell);
        for (int row = 0; row <= DigitGlyphs::kRows; ++row)
            m_bands.push_back(number->y + row * number->cell);
    }
    for (int64_t& y : m_bands)
        y = std::clamp<int64_t>(y, 0, m_height);
    std::sort(m_bands.begin(), m_bands.end());
    m_bands.erase(std::unique(m_bands.begin(), m_bands.end()), m_bands.end());
}

// Either plane may be null and is then skipped. An empty size or an unknown channel returns before
// anything is written.
void TestPatternGenerator::render(
    int channel, int64_t frame, const LevelTable& table, int32_t binLevel, uint8_t* grey, uint8_t* binary)
{
    if (m_width <= 0 || m_height <= 0 || channel < 0 || channel >= static_cast<int>(kLooks.size()))
        return;
    const ChannelLook& look = kLooks[static_cast<size_t>(channel)];
    const auto level = static_cast<uint8_t>(std::clamp(binLevel, 0, 255));
    const LevelRamp& ramp = levelRamp(channel, table, level, binary != nullptr);

    const int64_t barWidth = std::max(2, m_width / 32);
    // The bar moves by 1/64 of the width per frame. At width 640 that is 10 pixels, so frame 70
    // puts it at 700 - 640 = 60.
    const int64_t barX = positiveMod(frame * std::max(1, m_width / 64), m_width);
    // Cell sizes scale with the image and never fall below one pixel: 640 x 480 gives 40 for the
    // channel number and 5 for the counter.
    const int64_t big = std::max(1, std::min(m_width / 16, m_height / 12));
    const Number channelNumber = numberAt(channel, 1, m_width / 16 + big, m_height / 8 + big, big);
    const int64_t small = std::max(1, std::min(m_width, m_height) / 96);
    const Number counter = numberAt(
        positiveMod(frame, 1000000), 6, 2 * small, m_height - (DigitGlyphs::kRows + 2) * small, small);
    findBands(channelNumber, counter);

    const auto width = static_cast<size_t>(m_width);
    const size_t stride = (width + 7) / 8;
    // The overlay is worked out at the band's first row and holds for all its rows, since
    // findBands puts a bound wherever it could change.
    for (size_t band = 0; band + 1 < m_bands.size(); ++band) {
        // Drawn in the order the look is layered: bar, channel number, then counter on top.
        RowRuns runs;
        addRun(runs, barX, barWidth, look.bar);
        addNumber(runs, m_bands[band], channelNumber);
        addNumber(runs, m_bands[band], counter);
        m_overlay.reset(m_width);
        for (int i = 0; i < runs.count; ++i) {
            const Run& run = runs.runs[static_cast<size_t>(i)];
            // Overlay levels go through the same table as the gradient, so bar and digits follow
            // the level settings too.
            m_overlay.draw(run.x0, run.x1, table[run.raw]);
        }
        m_overlay.finish(level);

        // The slice's start (or the band level's index) steps by the slope from row to row.
        const int64_t step = look.horizontal ? 1 : look.slope;
        int64_t phase = look.horizontal
            ? positiveMod(m_bands[band] + frame * look.speed, look.period)
            : positiveMod(-frame * look.speed + m_bands[band] * look.slope, look.period);
        // A row whose background begins where the one above it began (every row of vertical
        // stripes, runs of rows of one band level) is the same row again: one copy each plane.
        int64_t previousKey = -1;
        for (int64_t y = m_bands[band]; y < m_bands[band + 1];
             ++y, phase = positiveMod(phase + step, look.period)) {
            uint8_t* greyRow = grey ? grey + static_cast<size_t>(y) * width : nullptr;
            uint8_t* bitRow = binary ? binary + static_cast<size_t>(y) * stride : nullptr;
            // Horizontal bands compare the level rather than the phase, because neighbouring
            // phases can share one: with period 288, phases 0 and 1 both have the raw level 40.
            const int64_t key = look.horizontal ? ramp.levels[static_cast<size_t>(phase)] : phase;
            if (key != previousKey) {
                previousKey = key;
                // In streamed mode the row is made in ordinary memory, so that repeated rows are
                // copied from there and the streamed plane is not read back.
                uint8_t* greyMade = m_streamed ? m_greyRow.data() : greyRow;
                uint8_t* bitsMade = m_streamed ? m_bitRow.data() : bitRow;
                if (look.horizontal) {
                    const auto shade = static_cast<uint8_t>(key);
                    if (greyRow)
                        m_overlay.writeGrey(greyMade, shade);
                    if (bitRow)
                        m_overlay.writeBits(bitsMade, shade > level);
                } else {
                    const auto start = static_cast<size_t>(key);
                    if (greyRow)
                        m_overlay.writeGrey(greyMade, ramp.levels.data() + start);
                    // Start 13 takes the copy shifted by 13 % 8 = 5 pixels and skips 13 / 8 = 1
                    // byte: 5 + 8 = 13.
                    if (bitRow)
                        m_overlay.writeBits(bitsMade, ramp.bits[start % 8].data() + start / 8);
                }
                if (!m_streamed)
                    continue;
            }
            if (m_streamed) {
                if (greyRow)
                    StreamingCopy::copy(greyRow, m_greyRow.data(), width);
                if (bitRow)
                    StreamingCopy::copy(bitRow, m_bitRow.data(), stride);
            } else {
                // The row above belongs to the same band: previousKey starts at -1, which no key
                // equals, so a band's first row is made and not copied.
                if (greyRow)
                    std::memcpy(greyRow, greyRow - width, width);
                if (bitRow)
                    std::memcpy(bitRow, bitRow - stride, stride);
            }
        }
    }
    if (m_streamed)
        StreamingCopy::fence();
}
