#include "GreyLevels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

std::array<uint8_t, 256> studioTable()
{
    std::array<uint8_t, 256> table {};
    for (int luma = 0; luma < 256; ++luma)
        table[static_cast<size_t>(luma)]
            = static_cast<uint8_t>(std::clamp(std::lround((luma - 16) * 255.0 / 219.0), 0L, 255L));
    return table;
}

const std::array<uint8_t, 256>& table()
{
    static const std::array<uint8_t, 256> stretch = studioTable();
    return stretch;
}

#if defined(__SSE2__)
// Streamed stores go around the caches: a large frame is written once and only sampled later,
// by when the caches hold none of it, so plain stores would first read every line of it from
// memory.
template <bool Streamed> void store(uint8_t* out, __m128i value)
{
    if constexpr (Streamed)
        _mm_stream_si128(reinterpret_cast<__m128i*>(out), value);
    else
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), value);
}

// Where a streamed row's vector stores begin: its first 16-byte boundary.
size_t alignedStart(const uint8_t* out, size_t width)
{
    return std::min(width, static_cast<size_t>(-reinterpret_cast<uintptr_t>(out) & 15U));
}
#endif

// A row of side-by-side studio-range luma. A large source's every frame goes through here, so
// SSE2 takes 16 samples a step: (luma - 16) x 255 / 219 rounded is (x x 9539 + 4096) >> 13 for
// every x = luma - 16 in 0..239 (no x falls on a half, so there is no tie to break), made of a
// high multiply of x << 4 by 9539 and an averaging shift; the pack clamps to 255.
template <bool Streamed>
void stretchRow(const uint8_t* in, uint8_t* out, size_t width, const uint8_t* stretch)
{
    size_t x = 0;
#if defined(__SSE2__)
    if constexpr (Streamed)
        for (const size_t start = alignedStart(out, width); x < start; ++x)
            out[x] = stretch[in[x]];
    const __m128i black = _mm_set1_epi8(16);
    const __m128i scale = _mm_set1_epi16(9539);
    const __m128i zero = _mm_setzero_si128();
    for (; x + 16 <= width; x += 16) {
        const __m128i luma = _mm_subs_epu8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x)), black);
        const __m128i low
            = _mm_avg_epu16(_mm_mulhi_epu16(_mm_slli_epi16(_mm_unpacklo_epi8(luma, zero), 4), scale), zero);
        const __m128i high
            = _mm_avg_epu16(_mm_mulhi_epu16(_mm_slli_epi16(_mm_unpackhi_epi8(luma, zero), 4), scale), zero);
        store<Streamed>(out + x, _mm_packus_epi16(low, high));
    }
#endif
    for (; x < width; ++x)
        out[x] = stretch[in[x]];
}

template <bool Streamed> void copyRow(const uint8_t* in, uint8_t* out, size_t width)
{
#if defined(__SSE2__)
    if constexpr (Streamed) {
        size_t x = alignedStart(out, width);
        std::memcpy(out, in, x);
        for (; x + 16 <= width; x += 16)
            store<true>(out + x, _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x)));
        std::memcpy(out + x, in + x, width - x);
        return;
    }
#endif
    std::memcpy(out, in, width);
}

template <bool Streamed>
void copyRows(const uint8_t* in, int32_t stride, size_t step, size_t width, int32_t height, bool studio,
    uint8_t* out, const uint8_t* stretch)
{
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* row = in + static_cast<ptrdiff_t>(y) * stride;
        uint8_t* target = out + static_cast<size_t>(y) * width;
        if (step == 1 && studio)
            stretchRow<Streamed>(row, target, width, stretch);
        else if (step == 1)
            copyRow<Streamed>(row, target, width);
        else if (studio)
            for (size_t x = 0; x < width; ++x)
                target[x] = stretch[row[x * step]];
        else
            for (size_t x = 0; x < width; ++x)
                target[x] = row[x * step];
    }
}

} // namespace

uint8_t GreyLevels::fromStudio(uint8_t luma) { return table()[luma]; }

void GreyLevels::copy(
    const uint8_t* in, int32_t stride, int32_t step, int32_t width, int32_t height, bool studio, uint8_t* out)
{
    const auto w = static_cast<size_t>(width);
    const auto s = static_cast<size_t>(step);
    const uint8_t* stretch = table().data();
#if defined(__SSE2__)
    if (int64_t { width } * height >= kStreamedFrom) {
        copyRows<true>(in, stride, s, w, height, studio, out, stretch);
        // The frame is handed to other threads next: every streamed store lands before that.
        _mm_sfence();
        return;
    }
#endif
    copyRows<false>(in, stride, s, w, height, studio, out, stretch);
}
