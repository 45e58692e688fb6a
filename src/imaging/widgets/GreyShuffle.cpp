/*
 * Turns a zoomed grey row into opaque RGB32, four pixels at a time. plan stores two parallel
 * lists, a window offset and a shuffle mask per block, and run replays them on each row that
 * shares the column mapping, so the mapping is worked out once and not per row. Without the SSSE3
 * intrinsics, run writes nothing.
 */
#include "GreyShuffle.h"

#include "VectorUnit.h"

#if defined(__x86_64__) || defined(__i386__)
#include <tmmintrin.h>
#define LUMO_GREY_SHUFFLE 1
#endif

namespace {
// A shuffle mask byte with the top bit set gives zero.
constexpr uint8_t kZero = 0x80;
} // namespace

bool GreyShuffle::supported() { return VectorUnit::hasSsse3(); }

void GreyShuffle::clear()
{
    m_bases.clear();
    m_masks.clear();
}

void GreyShuffle::plan(const std::vector<int32_t>& columns, int32_t rowBytes)
{
    clear();
    for (size_t first = 0; first + kBlockPixels <= columns.size(); first += kBlockPixels) {
        const int32_t base = columns[first];
        // With rowBytes 100 the last base accepted is 84, whose load covers bytes 84 to 99; a row
        // under 16 bytes gets no block. Returning instead of skipping keeps the plan a gapless
        // prefix, which run needs because it writes block n at pixel 4n.
        if (base < 0 || base > rowBytes - kWindow)
            return;
        Mask mask {};
        for (size_t i = 0; i < kBlockPixels; ++i) {
            const int32_t offset = columns[first + i] - base;
            if (offset < 0 || offset >= kWindow)
                return;
            for (size_t colour = 0; colour < 3; ++colour)
                mask.bytes[i * 4 + colour] = static_cast<uint8_t>(offset);
            mask.bytes[i * 4 + 3] = kZero;
        }
        m_bases.push_back(base);
        m_masks.push_back(mask);
    }
}

#if defined(LUMO_GREY_SHUFFLE)
__attribute__((target("ssse3"))) void GreyShuffle::run(const uint8_t* row, uint32_t* target) const
{
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xff000000u));
    const int32_t* bases = m_bases.data();
    const Mask* masks = m_masks.data();
    const size_t blocks = m_bases.size();
    for (size_t block = 0; block < blocks; ++block) {
        const __m128i window = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + bases[block]));
        // The aligned load relies on Mask being alignas(16).
        const __m128i mask = _mm_load_si128(reinterpret_cast<const __m128i*>(masks[block].bytes));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(target + block * kBlockPixels),
            _mm_or_si128(_mm_shuffle_epi8(window, mask), opaque));
    }
}
#else
void GreyShuffle::run(const uint8_t*, uint32_t*) const { }
#endif
