#pragma once

#include "LevelTable.h"
#include "OverlayRow.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// The built-in moving test pattern of each channel: a moving gradient whose direction differs
// per channel, a sweeping bar, the channel number drawn large and a frame counter.
//
// Every row is a slice of the channel's gradient ramp with a few runs of one level drawn over it,
// and the runs change only at a few bands of rows (the bar, the boxes and glyph rows of the two
// numbers). So a frame is made by copying: the ramp is put through the level table and binarized
// once (in eight bit phases, so that any slice of it is a byte copy), each band's runs are
// flattened once per frame, and each row copies its slice and fills the band's pieces in both
// planes. The planes equal rendering the raw pattern, applying the table and binarizing it, at
// about the cost of copying them.
//
// A large frame (from kStreamedFrom pixels) is written with stores that go around the caches: it
// is written once per grab and only sampled afterwards, and by the next grab, 50 ms later, the
// cache holds none of it, so plain stores would first read every line of it from memory. Its rows
// are made in a row of the generator's own and streamed out from there.
class TestPatternGenerator {
public:
    static constexpr int64_t kStreamedFrom = int64_t { 1 } << 20;
    enum class Stores { BySize, Cached, Streamed };

    TestPatternGenerator() = default;
    TestPatternGenerator(int32_t width, int32_t height, Stores stores = Stores::BySize);

    // Writes width x height raw grey levels (gain 1, offset 0) of the channel's pattern at the frame.
    void render(int channel, int64_t frame, uint8_t* grey);
    // The pattern at the frame through the table into grey (width x height bytes) and its 1-bit
    // plane, 1 above binLevel (rows of (width + 7) / 8 bytes, padding bits 0); either may be null.
    void render(int channel, int64_t frame, const LevelTable& table, int32_t binLevel, uint8_t* grey,
        uint8_t* binary);

private:
    // A run of one raw level within a row, [x0, x1), already clipped to the width.
    struct Run {
        int64_t x0;
        int64_t x1;
        uint8_t raw;
    };
    // The most runs a row can hold: the bar, and the box and lit cells of both numbers.
    static constexpr int kMaxRuns = 1 + (1 + 5) + (1 + 6 * 5);
    struct RowRuns {
        std::array<Run, kMaxRuns> runs {};
        int count = 0;
    };
    // A number drawn in glyph cells of cell x cell pixels, its first digit's top left at x, y.
    struct Number {
        int64_t x = 0;
        int64_t y = 0;
        int64_t cell = 1;
        int digits = 0;
        std::array<int, 6> glyph {};
    };
    // A channel's ramp through one table and cut at one level, kept while both stay the same.
    struct LevelRamp {
        std::optional<LevelTable> table;
        int32_t binLevel = -1;
        bool binarized = false;
        std::vector<uint8_t> levels;
        // bits[p][k] holds the binarized levels[p + 8k .. p + 8k + 7].
        std::array<std::vector<uint8_t>, 8> bits;
    };

    const LevelRamp& levelRamp(int channel, const LevelTable& table, uint8_t binLevel, bool binarized);
    Number numberAt(int64_t value, int digits, int64_t x, int64_t y, int64_t cell) const;
    void addRun(RowRuns& row, int64_t x, int64_t w, uint8_t raw) const;
    void addNumber(RowRuns& row, int64_t y, const Number& number) const;
    // The first rows of the bands, in order, with m_height last: where a number's box or glyph row
    // begins or ends.
    void findBands(const Number& first, const Number& second);

    int32_t m_width = 0;
    int32_t m_height = 0;
    bool m_streamed = false;
    // The last row made, when rows are streamed out.
    std::vector<uint8_t> m_greyRow;
    std::vector<uint8_t> m_bitRow;
    // One gradient ramp per channel, a period longer than the width so a row is one memcpy.
    std::array<std::vector<uint8_t>, 4> m_ramps;
    std::array<LevelRamp, 4> m_levelRamps;
    std::vector<int64_t> m_bands;
    OverlayRow m_overlay;
};
