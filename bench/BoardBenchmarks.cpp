// The physical proxy (copying the bytes a tick publishes), the board's grabs on their own, and
// the board's binarization.
#include "BenchArguments.h"
#include "BenchBoard.h"
#include "Binarizer.h"
#include "ChannelImageSet.h"

#include <cstring>
#include <vector>

namespace {

// The planes the feed publishes: the grey plane of each channel fed, and its 1-bit plane too
// when the feed carries it.
std::vector<const std::vector<uint8_t>*> publishedPlanes(const ChannelImageSet& images, Feed feed)
{
    std::vector<const std::vector<uint8_t>*> planes;
    for (size_t c = 0; c < static_cast<size_t>(feed.channels); ++c) {
        planes.push_back(&images.frame(c).grey);
        if (feed.binary)
            planes.push_back(&images.frame(c).binary);
    }
    return planes;
}

void BM_Memcpy(benchmark::State& state)
{
    const ChannelImageSet images(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const auto planes = publishedPlanes(images, Feed::of(state.range(2)));
    std::vector<std::vector<uint8_t>> copies;
    int64_t bytes = 0;
    for (const auto* plane : planes) {
        copies.emplace_back(plane->size());
        bytes += static_cast<int64_t>(plane->size());
    }
    for (auto _ : state) {
        for (size_t i = 0; i < planes.size(); ++i)
            std::memcpy(copies[i].data(), planes[i]->data(), planes[i]->size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_Memcpy)->Apply(imageSizesAndFeeds);

// The four grey planes alone, what a grab of four grey channels publishes.
void BM_MemcpyGrey(benchmark::State& state)
{
    const ChannelImageSet images(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    std::vector<std::vector<uint8_t>> copies(images.count(), std::vector<uint8_t>(images.greyBytes()));
    for (auto _ : state) {
        for (size_t c = 0; c < images.count(); ++c)
            std::memcpy(copies[c].data(), images.frame(c).grey.data(), images.greyBytes());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(images.count() * images.greyBytes()));
}
BENCHMARK(BM_MemcpyGrey)->Apply(imageSizes);

// The grabs of one tick that feeds all four displays (pairs 0-1 and 2-3, both planes), with no
// display: what the board's simulation costs.
void BM_BoardGrab(benchmark::State& state)
{
    const Feed four = Feed::of(4);
    BenchBoard board(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), four);
    if (!board.problem().isEmpty()) {
        state.SkipWithError(qPrintable(board.problem()));
        return;
    }
    for (auto _ : state)
        if (!board.grabAll()) {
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
    std::vector<std::vector<uint8_t>> planes(images.count(), images.frame(0).binary);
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
