/*
 * Judges whether a channel's pictures look alive. Each frame fed is reduced to a histogram and a
 * hash over a small grid of pixels. The hash is compared with the previous frame's to count
 * repeats, and the histogram's spread decides flatness. Only these results are kept between calls,
 * and the verdict is worked out from them on demand.
 */
#include "SignalCheck.h"

#include "ImageFrame.h"

#include <array>
#include <cstddef>

namespace {

// The grid's columns or rows: the middle of kGrid equal cells, or every pixel of a smaller extent.
int gridCount(int32_t extent) { return extent < SignalCheck::kGrid ? extent : SignalCheck::kGrid; }

// Takes the middle of a cell in integer arithmetic: with 32 columns over 640 pixels, index 0 gives
// 10 and index 31 gives 630. When count equals extent, it returns the index itself.
int32_t gridPosition(int index, int count, int32_t extent)
{
    return static_cast<int32_t>(
        ((2 * static_cast<int64_t>(index) + 1) * extent) / (2 * static_cast<int64_t>(count)));
}

// FNV-1a, one byte at a time: enough to tell two pictures apart, at the cost of a multiply.
constexpr uint64_t kFnvOffset = 14695981039346656037ull;
constexpr uint64_t kFnvPrime = 1099511628211ull;

void mix(uint64_t& hash, uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i) {
        hash ^= (value >> (8 * i)) & 0xffu;
        hash *= kFnvPrime;
    }
}

struct GridLevels {
    std::array<uint32_t, 256> histogram {};
    uint32_t samples = 0;
    uint64_t fingerprint = kFnvOffset;
};

GridLevels sampleGrid(const ImageFrame& frame)
{
    GridLevels grid;
    // The size goes into the hash first, so two evenly black frames of different sizes do not
    // count as a repeat.
    mix(grid.fingerprint, static_cast<uint32_t>(frame.width), 4);
    mix(grid.fingerprint, static_cast<uint32_t>(frame.height), 4);
    const int columns = gridCount(frame.width);
    const int rows = gridCount(frame.height);
    std::array<int32_t, SignalCheck::kGrid> xs {};
    for (int c = 0; c < columns; ++c)
        xs[static_cast<size_t>(c)] = gridPosition(c, columns, frame.width);
    for (int r = 0; r < rows; ++r) {
        const int32_t y = gridPosition(r, rows, frame.height);
        for (int c = 0; c < columns; ++c) {
            const uint8_t level = frame.level(xs[static_cast<size_t>(c)], y);
            ++grid.histogram[level];
            mix(grid.fingerprint, level, 1);
        }
    }
    grid.samples = static_cast<uint32_t>(columns * rows);
    return grid;
}

// The spread between the 1st and the 99th percentile of the grid's levels.
int percentileSpread(const GridLevels& grid)
{
    // With 1024 samples the tail is 10, so ten white caption samples on black are skipped and the
    // spread stays 0.
    const uint32_t tail = grid.samples / 100;
    uint32_t below = 0;
    int low = 0;
    while (low < 255 && below + grid.histogram[static_cast<size_t>(low)] <= tail)
        below += grid.histogram[static_cast<size_t>(low++)];
    uint32_t above = 0;
    int high = 255;
    while (high > low && above + grid.histogram[static_cast<size_t>(high)] <= tail)
        above += grid.histogram[static_cast<size_t>(high--)];
    return high - low;
}

} // namespace

void SignalCheck::feed(const ImageFrame& frame)
{
    const GridLevels grid = sampleGrid(frame);
    if (m_fed && grid.fingerprint == m_fingerprint) {
        // The count stops at the threshold, so a long freeze cannot overflow it. The first frame
        // counts 0, so Frozen needs 26 identical frames.
        if (m_repeats < kFrozenRepeats)
            ++m_repeats;
    } else {
        m_repeats = 0;
    }
    m_fed = true;
    m_fingerprint = grid.fingerprint;
    m_flat = grid.samples == 0 || percentileSpread(grid) < kFlatSpread;
}

SignalCheck::Verdict SignalCheck::verdict() const
{
    if (!m_fed)
        return Verdict::Unknown;
    if (m_flat)
        return Verdict::NoSignal;
    if (m_repeats >= kFrozenRepeats)
        return Verdict::Frozen;
    return Verdict::Pictures;
}

ChannelHealth::State SignalCheck::combined(ChannelHealth::State backend, Verdict pictures)
{
    using State = ChannelHealth::State;
    // None passes through to the switch, and comes back unchanged unless the pictures are flat or
    // frozen.
    if (backend != State::Live && backend != State::None)
        return backend;
    switch (pictures) {
    case Verdict::NoSignal:
        return State::NoSignal;
    case Verdict::Frozen:
        return State::Frozen;
    case Verdict::Unknown:
    case Verdict::Pictures:
        break;
    }
    return backend;
}
