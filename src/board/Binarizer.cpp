#include "Binarizer.h"

#include "BoardConfig.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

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
} // namespace

void Binarizer::packRow(const uint8_t* row, int32_t width, uint8_t level, uint8_t* out)
{
    // The comparison runs over the whole row first, a loop the compiler turns into vector code;
    // the packing then takes eight results per multiply.
    std::array<uint8_t, BoardLimits::kMaxSide + 8> flags;
    for (int32_t i = 0; i < width; ++i)
        flags[static_cast<size_t>(i)] = row[i] > level;
    std::memset(flags.data() + width, 0, 8);
    const int32_t bytes = (width + 7) / 8;
    for (int32_t b = 0; b < bytes; ++b)
        out[b] = static_cast<uint8_t>((loadLittleEndian(flags.data() + b * 8) * kGather) >> 56);
}

void Binarizer::binarize(const uint8_t* grey, int32_t width, int32_t height, int32_t level, uint8_t* binary)
{
    const auto clamped = static_cast<uint8_t>(std::clamp(level, 0, 255));
    const int32_t rowWidth = std::clamp(width, 0, BoardLimits::kMaxSide);
    const size_t stride = static_cast<size_t>((rowWidth + 7) / 8);
    for (int32_t y = 0; y < height; ++y)
        packRow(grey + static_cast<size_t>(y) * static_cast<size_t>(width), rowWidth, clamped, binary + static_cast<size_t>(y) * stride);
}
