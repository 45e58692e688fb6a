// The file writer saving the four channel images as BMP files, as the save command does.
#include "BenchArguments.h"
#include "ChannelImageSet.h"
#include "ComponentError.h"
#include "FileWriter.h"
#include "ImageBuffer.h"
#include "ScratchFolder.h"

#include <array>

namespace {

void BM_Save(benchmark::State& state)
{
    const ChannelImageSet images(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    std::array<ImageBuffer, 4> buffers;
    for (size_t c = 0; c < buffers.size(); ++c)
        buffers[c].setFrame(images.shared(c));
    const ScratchFolder folder;
    FileWriter writer;
    for (auto _ : state) {
        try {
            for (size_t c = 0; c < buffers.size(); ++c) {
                writer.FilePath(folder.filePath(c));
                writer.SaveImage(buffers[c]);
            }
        } catch (const ComponentError& error) {
            state.SkipWithError(qPrintable(error.description()));
            return;
        }
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(images.count() * images.greyBytes()));
}
BENCHMARK(BM_Save)->Apply(imageSizes);

} // namespace
