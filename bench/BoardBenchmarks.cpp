// The physical proxies (copying the bytes a tick publishes; writing them into the board's frames),
// the board's grabs on their own, and the board's binarization.
#include "BenchArguments.h"
#include "BenchBoard.h"
#include "Binarizer.h"
#include "ChannelImageSet.h"
#include "StreamingCopy.h"
#include "TestPatternGenerator.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// The channels each tick of the feed grabs, in turn.
std::vector<std::vector<size_t>> channelsPerTick(Feed feed)
{
    std::vector<std::vector<size_t>> ticks;
    for (int32_t first : feed.selections()) {
        std::vector<size_t> channels;
        for (int c = first; c < first + feed.perGrab(); ++c)
            channels.push_back(static_cast<size_t>(c));
        ticks.push_back(std::move(channels));
    }
    return ticks;
}

// The planes a channel publishes: its grey plane, and its 1-bit plane too when the feed carries it.
std::vector<const PlaneBytes*> publishedPlanes(const ImageFrame& frame, Feed feed)
{
    std::vector<const PlaneBytes*> planes { &frame.grey };
    if (feed.binary)
        planes.push_back(&frame.binary);
    return planes;
}

int64_t bytesPerTick(const ChannelImageSet& images, Feed feed)
{
    int64_t bytes = 0;
    for (const auto* plane : publishedPlanes(images.frame(0), feed))
        bytes += static_cast<int64_t>(plane->size());
    return bytes * feed.perGrab();
}

// Copying from the channel's own planes into a copy of each: the planes one tick publishes, the
// ticks taking the feed's grabs in turn. With four channels at 2048 x 2048 its sources and
// copies outgrow the last-level cache, so it runs at memory speed where the board's frames do not.
void BM_Memcpy(benchmark::State& state)
{
    const ChannelImageSet images(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const Feed feed = Feed::of(state.range(2));
    std::vector<std::vector<std::vector<uint8_t>>> copies(images.count());
    for (size_t c = 0; c < images.count(); ++c)
        for (const auto* plane : publishedPlanes(images.frame(c), feed))
            copies[c].emplace_back(plane->size());
    const auto ticks = channelsPerTick(feed);
    size_t tick = 0;
    for (auto _ : state) {
        for (size_t c : ticks[tick]) {
            const auto planes = publishedPlanes(images.frame(c), feed);
            for (size_t p = 0; p < planes.size(); ++p)
                std::memcpy(copies[c][p].data(), planes[p]->data(), planes[p]->size());
        }
        tick = (tick + 1) % ticks.size();
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * bytesPerTick(images, feed));
}
BENCHMARK(BM_Memcpy)->Apply(imageSizesAndFeeds);

// Fills count bytes at out with stores that go around the caches, as the board's pattern generator
// writes a large frame (StreamingCopy); the bytes before the first 16-byte boundary and after the
// last go through memset.
void streamedFill(uint8_t* out, int level, size_t count)
{
#if defined(__SSE2__)
    const size_t head = std::min(count, static_cast<size_t>(-reinterpret_cast<uintptr_t>(out) & 15U));
    std::memset(out, level, head);
    const __m128i value = _mm_set1_epi8(static_cast<char>(level));
    size_t done = head;
    for (; done + 16 <= count; done += 16)
        _mm_stream_si128(reinterpret_cast<__m128i*>(out + done), value);
    std::memset(out + done, level, count - done);
#else
    std::memset(out, level, count);
#endif
}

enum class FillStores { AsTheBoard, Cached };

// The board's writes without the board: each channel has two frames of its planes, which the
// board's pool alternates between (the image holds one while the next is written), and a tick
// fills the next of the two for each channel it grabs, one fill per plane. The same number of
// bytes into frames of the same sizes and count as the board writes. AsTheBoard stores as the
// board's pattern generator does: around the caches from TestPatternGenerator::kStreamedFrom
// pixels on, where a frame written every 50 ms is out of the caches by its next grab anyway;
// Cached fills with memset, which keeps what fits in the caches there, as a loop with no
// pause between grabs lets it.
void frameFill(benchmark::State& state, FillStores stores)
{
    const auto width = static_cast<int>(state.range(0));
    const auto height = static_cast<int>(state.range(1));
    const ChannelImageSet images(width, height);
    const Feed feed = Feed::of(state.range(2));
    const bool streamed = stores == FillStores::AsTheBoard
        && int64_t { width } * int64_t { height } >= TestPatternGenerator::kStreamedFrom;
    std::vector<std::vector<std::array<PlaneBytes, 2>>> frames(images.count());
    for (size_t c = 0; c < images.count(); ++c)
        for (const auto* plane : publishedPlanes(images.frame(c), feed))
            frames[c].push_back({ PlaneBytes(plane->size()), PlaneBytes(plane->size()) });
    std::vector<size_t> turn(images.count(), 0);
    const auto ticks = channelsPerTick(feed);
    size_t tick = 0;
    int level = 0;
    for (auto _ : state) {
        for (size_t c : ticks[tick]) {
            for (auto& plane : frames[c]) {
                PlaneBytes& frame = plane[turn[c]];
                if (streamed)
                    streamedFill(frame.data(), level, frame.size());
                else
                    std::memset(frame.data(), level, frame.size());
            }
            turn[c] = 1 - turn[c];
        }
        if (streamed)
            StreamingCopy::fence();
        tick = (tick + 1) % ticks.size();
        level = (level + 1) & 0xff;
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * bytesPerTick(images, feed));
}

// The peer of BM_BoardGrab and BM_Tick.
void BM_FrameFill(benchmark::State& state) { frameFill(state, FillStores::AsTheBoard); }
BENCHMARK(BM_FrameFill)->Apply(imageSizesAndFeeds);

// What the frames cost where they stay in the caches, at 2048 x 2048 (at 640 x 480 BM_FrameFill
// is this already).
void BM_FrameFillCached(benchmark::State& state) { frameFill(state, FillStores::Cached); }
BENCHMARK(BM_FrameFillCached)->Args({ 2048, 2048, 1 })->Args({ 2048, 2048, 2 })->Args({ 2048, 2048, 4 });

// One 2048 x 2048 grey frame written as the board writes it, 50 ms after the last write, as the
// window's Freerun does: in a frame's own memory (PAGES 1, PlaneMemory's huge pages where the
// kernel gives them) or in 4 KiB pages from the heap (PAGES 0). The time is the write's alone;
// each iteration sleeps 50 ms before it.
template <typename Plane> void fillAfterSleep(benchmark::State& state)
{
    constexpr size_t kBytes = size_t { 2048 } * 2048;
    std::array<Plane, 2> frames { Plane(kBytes), Plane(kBytes) };
    size_t turn = 0;
    int level = 0;
    for (auto _ : state) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const auto start = std::chrono::steady_clock::now();
        streamedFill(frames[turn].data(), level, kBytes);
        StreamingCopy::fence();
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        turn = 1 - turn;
        level = (level + 1) & 0xff;
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kBytes));
}

void BM_FrameFillAfterSleep(benchmark::State& state)
{
    if (state.range(0) == 1)
        fillAfterSleep<PlaneBytes>(state);
    else
        fillAfterSleep<std::vector<uint8_t>>(state);
}
BENCHMARK(BM_FrameFillAfterSleep)->ArgName("PAGES")->Arg(0)->Arg(1)->Iterations(40)->UseManualTime();

// One grab of a tick that feeds all four displays (the pairs 0-1 and 2-3 in turn, both planes),
// with no display: what the board's simulation costs.
void BM_BoardGrab(benchmark::State& state)
{
    const Feed four = Feed::of(4);
    BenchBoard board(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), four);
    if (!board.problem().isEmpty()) {
        state.SkipWithError(qPrintable(board.problem()));
        return;
    }
    for (auto _ : state)
        if (!board.grabNext()) {
            state.SkipWithError("a grab reported an error");
            return;
        }
}
BENCHMARK(BM_BoardGrab)->Apply(imageSizes);

void BM_Binarize(benchmark::State& state)
{
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    const ChannelImageSet images(width, height);
    std::vector<PlaneBytes> planes(images.count(), images.frame(0).binary);
    for (auto _ : state) {
        for (size_t c = 0; c < images.count(); ++c)
            Binarizer::binarize(
                images.frame(c).grey.data(), width, height, ChannelImageSet::kBinLevel, planes[c].data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(images.count() * images.greyBytes()));
}
BENCHMARK(BM_Binarize)->Apply(imageSizes);

} // namespace
