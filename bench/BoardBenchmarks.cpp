// The physical proxy (copying the four images' bytes) and the board's binarization.
#include "BenchArguments.h"
#include "Binarizer.h"
#include "ChannelImageSet.h"

#include <cstring>
#include <vector>

namespace {

void BM_Memcpy(benchmark::State& state)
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
BENCHMARK(BM_Memcpy)->Apply(imageSizes);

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
