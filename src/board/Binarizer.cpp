#include "Binarizer.h"

#include "BoardLimits.h"
#include "VectorUnit.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define LUMO_BINARIZE_AVX2 1
#endif

namespace {
// Eight 0/1 bytes in a little-endian word (the first pixel in the lowest byte) times this gather
// their bits into the top byte, the first pixel in the most significant bit; no partial products
// collide or carry.
constexpr uint64_t kGather = 0x8040201008040201ull;

uint64_t loadLittleEndian(const uint8_t* bytes)
{
    uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    if constexpr (std::endian::native == std::endian::big)
        word = __builtin_bswap64(word);
    return word;
}

// The portable packing, for CPUs without SSE2 and for the pixels after the last whole 64.
void packPortable(const uint8_t* row, int32_t width, uint8_t level, uint8_t* out)
{
    // The comparison runs over the whole row first, a loop the compiler turns into vector code;
    // the packing then takes eight results per multiply.
    // Left uninitialised on purpose: the loop and the memset fill the part that is read.
    std::array<uint8_t, BoardLimits::kMaxSide + 8> flags; // NOLINT(cppcoreguidelines-pro-type-member-init)
    for (int32_t i = 0; i < width; ++i)
        flags[static_cast<size_t>(i)] = row[i] > level;
    std::memset(flags.data() + width, 0, 8);
    const int32_t bytes = (width + 7) / 8;
    for (int32_t b = 0; b < bytes; ++b)
        out[b] = static_cast<uint8_t>((loadLittleEndian(flags.data() + ptrdiff_t { b } * 8) * kGather) >> 56);
}

#if defined(__SSE2__)
// Sixteen pixels to two packed bytes, in the low byte of each 64-bit half. A saturating add of
// 127 - level (or subtract of level - 127) sets a byte's top bit exactly when it is above the
// level; the top bits, weighted 128 for the first pixel down to 1 for the eighth, are summed.
template <bool Add> __m128i packSixteen(const uint8_t* pixels, __m128i bias)
{
    const __m128i weights = _mm_set_epi8(1, 2, 4, 8, 16, 32, 64, -128, 1, 2, 4, 8, 16, 32, 64, -128);
    const __m128i zero = _mm_setzero_si128();
    const __m128i loaded = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels));
    const __m128i biased = Add ? _mm_adds_epu8(loaded, bias) : _mm_subs_epu8(loaded, bias);
    const __m128i above = _mm_cmplt_epi8(biased, zero);
    return _mm_sad_epu8(_mm_and_si128(above, weights), zero);
}

// Packs the row's whole groups of 64 pixels, eight bytes each; returns the pixels done.
template <bool Add> int32_t packVector(const uint8_t* row, int32_t width, __m128i bias, uint8_t* out)
{
    int32_t x = 0;
    for (; x + 64 <= width; x += 64) {
        const __m128i a = packSixteen<Add>(row + x, bias);
        const __m128i b = packSixteen<Add>(row + x + 16, bias);
        const __m128i c = packSixteen<Add>(row + x + 32, bias);
        const __m128i d = packSixteen<Add>(row + x + 48, bias);
        // 16-bit lanes a0 b0 c0 d0 a1 b1 c1 d1, interleaved to a0 a1 b0 b1 c0 c1 d0 d1 and
        // narrowed to bytes: pixel order.
        __m128i sums = _mm_or_si128(_mm_or_si128(a, _mm_slli_epi64(b, 16)),
            _mm_or_si128(_mm_slli_epi64(c, 32), _mm_slli_epi64(d, 48)));
        sums = _mm_unpacklo_epi16(sums, _mm_srli_si128(sums, 8));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + x / 8), _mm_packus_epi16(sums, sums));
    }
    return x;
}

int32_t packVectorPart(const uint8_t* row, int32_t width, uint8_t level, uint8_t* out)
{
    if (level < 128)
        return packVector<true>(row, width, _mm_set1_epi8(static_cast<char>(127 - level)), out);
    return packVector<false>(row, width, _mm_set1_epi8(static_cast<char>(level - 127)), out);
}
#else
int32_t packVectorPart(const uint8_t*, int32_t, uint8_t, uint8_t*) { return 0; }
#endif

#if defined(LUMO_BINARIZE_AVX2)
// Thirty-two pixels to four packed bytes: the same biased compare as above, then the bytes of each
// group of eight reversed, so that the sign bits gathered in order put the first pixel of a group
// in the most significant bit of its byte.
template <bool Add>
__attribute__((target("avx2"))) int32_t packAvx2(
    const uint8_t* row, int32_t width, __m256i bias, uint8_t* out)
{
    const __m256i reverse = _mm256_setr_epi8(7, 6, 5, 4, 3, 2, 1, 0, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4,
        3, 2, 1, 0, 15, 14, 13, 12, 11, 10, 9, 8);
    int32_t x = 0;
    for (; x + 32 <= width; x += 32) {
        const __m256i loaded = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + x));
        const __m256i biased = Add ? _mm256_adds_epu8(loaded, bias) : _mm256_subs_epu8(loaded, bias);
        const auto bits = static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_shuffle_epi8(biased, reverse)));
        // Little-endian: the first group's byte is the lowest.
        std::memcpy(out + x / 8, &bits, sizeof bits);
    }
    return x;
}

__attribute__((target("avx2"))) int32_t packAvx2Part(
    const uint8_t* row, int32_t width, uint8_t level, uint8_t* out)
{
    if (level < 128)
        return packAvx2<true>(row, width, _mm256_set1_epi8(static_cast<char>(127 - level)), out);
    return packAvx2<false>(row, width, _mm256_set1_epi8(static_cast<char>(level - 127)), out);
}
#else
int32_t packAvx2Part(const uint8_t*, int32_t, uint8_t, uint8_t*) { return 0; }
#endif
} // namespace

bool Binarizer::runs(Kernel kernel)
{
#if defined(__SSE2__)
    constexpr bool sse2 = true;
#else
    constexpr bool sse2 = false;
#endif
    switch (kernel) {
    case Kernel::Portable:
        return true;
    case Kernel::Sse2:
        return sse2;
    case Kernel::Avx2:
        return VectorUnit::hasAvx2();
    }
    return false;
}

Binarizer::Kernel Binarizer::fastest()
{
    static const Kernel kernel = runs(Kernel::Avx2) ? Kernel::Avx2
        : runs(Kernel::Sse2)                        ? Kernel::Sse2
                                                    : Kernel::Portable;
    return kernel;
}

void Binarizer::packRow(const uint8_t* row, int32_t width, uint8_t level, uint8_t* out, Kernel kernel)
{
    int32_t done = 0;
    if (kernel == Kernel::Avx2)
        done = packAvx2Part(row, width, level, out);
    else if (kernel == Kernel::Sse2)
        done = packVectorPart(row, width, level, out);
    packPortable(row + done, width - done, level, out + done / 8);
}

void Binarizer::binarize(const uint8_t* grey, int32_t width, int32_t height, int32_t level, uint8_t* binary)
{
    binarize(grey, width, height, level, binary, fastest());
}

void Binarizer::binarize(
    const uint8_t* grey, int32_t width, int32_t height, int32_t level, uint8_t* binary, Kernel kernel)
{
    if (!runs(kernel))
        kernel = Kernel::Portable;
    const auto clamped = static_cast<uint8_t>(std::clamp(level, 0, 255));
    const int32_t rowWidth = std::clamp(width, 0, BoardLimits::kMaxSide);
    const size_t stride = static_cast<size_t>((rowWidth + 7) / 8);
    for (int32_t y = 0; y < height; ++y)
        packRow(grey + static_cast<size_t>(y) * static_cast<size_t>(width), rowWidth, clamped,
            binary + static_cast<size_t>(y) * stride, kernel);
}
