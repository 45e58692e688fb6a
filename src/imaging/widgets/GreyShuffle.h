#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// A zoomed row of grey levels as opaque RGB32 by byte shuffles: the screen pixels go in blocks of
// four whose image columns lie within 16 bytes of the block's first, so that one unaligned load
// and one shuffle make the four pixels. That holds from zoom 0.25 on; it replaces a load and a
// store per pixel where the columns skip or repeat. Needs SSSE3, which every x86-64 CPU of the
// last fifteen years has and Debian's baseline does not assume, so it is asked for at run time.
class GreyShuffle {
public:
    // Whether this machine can run a plan.
    static bool supported();

    // Plans the blocks from screen pixel 0 on, as far as every block's 16 bytes lie within a row
    // of `rowBytes` and its columns within them; the pixels after that are left to the caller.
    void plan(const std::vector<int32_t>& columns, int32_t rowBytes);
    void clear();
    // The screen pixels the plan writes, a multiple of four.
    size_t pixels() const { return m_bases.size() * kBlockPixels; }
    // Writes pixels() pixels from one image row, which must be `rowBytes` long. Only where supported().
    void run(const uint8_t* row, uint32_t* target) const;

private:
    static constexpr size_t kBlockPixels = 4;
    static constexpr int32_t kWindow = 16;
    // For each screen pixel its byte in the window three times (the colours) and then one that
    // gives zero (the alpha, made opaque after the shuffle).
    struct alignas(16) Mask {
        uint8_t bytes[kWindow];
    };

    std::vector<int32_t> m_bases;
    std::vector<Mask> m_masks;
};
