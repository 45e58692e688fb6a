#pragma once

#include <cstdint>
#include <vector>

// The overlays of a band of rows: runs of single levels drawn in order over a background, later
// runs over earlier ones, flattened into pieces in x order, so that writing a row touches each
// pixel once. A 1-bit row takes them through two byte masks (bits kept from the background, bits
// set), which also clear the padding bits after the last pixel.
class OverlayRow {
public:
    // Starts a band of width pixels with nothing drawn.
    void reset(int32_t width);
    // Draws level over [x0, x1), clipped to the row.
    void draw(int64_t x0, int64_t x1, uint8_t level);
    // Ends the drawing: flattens the runs into pieces and builds the masks for a 1-bit row cut at
    // binLevel (1 above it).
    void finish(uint8_t binLevel);

    // The row over a background row of grey levels (background[x] is pixel x).
    void writeGrey(uint8_t* row, const uint8_t* background) const;
    // The row over a background of one level.
    void writeGrey(uint8_t* row, uint8_t background) const;
    // The 1-bit row over a packed background row (its bytes in the row's bytes).
    void writeBits(uint8_t* row, const uint8_t* background) const;
    // The 1-bit row over a background of all 1 (on) or all 0.
    void writeBits(uint8_t* row, bool on) const;

private:
    struct Piece {
        int64_t x0;
        int64_t x1;
        int16_t level; // -1 for the background
    };

    void flatten();

    int32_t m_width = 0;
    // The runs as drawn, then the pieces; both keep their capacity from band to band.
    std::vector<Piece> m_runs;
    std::vector<Piece> m_pieces;
    std::vector<int64_t> m_edges;
    std::vector<uint8_t> m_keep;
    std::vector<uint8_t> m_set;
};
