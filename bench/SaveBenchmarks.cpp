// The file writer saving the four channel images as BMP files as one set, as the save command
// does: in memory (tmpfs) and on a disk.
#include "BenchArguments.h"
#include "ChannelImageSet.h"
#include "ComponentError.h"
#include "FileWriter.h"
#include "ImageBuffer.h"
#include "ScratchFolder.h"

#include <array>

namespace {

// One iteration is a whole set of four saves, from BeginSet to EndSet; the images and the folder
// are made before the timed loop.
void saveFourFiles(benchmark::State& state, ScratchFolder::Medium medium)
{
    const ChannelImageSet images(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    std::array<ImageBuffer, 4> buffers;
    for (size_t c = 0; c < buffers.size(); ++c)
        buffers[c].setFrame(images.shared(c));
    const ScratchFolder folder(medium);
    // Checked before the loop, so an unusable folder, or tmpfs where a disk was asked for, gives
    // an error and not a figure.
    if (!folder.problem().isEmpty()) {
        state.SkipWithError(qPrintable(folder.problem()));
        return;
    }
    FileWriter writer;
    for (auto _ : state) {
        try {
            writer.BeginSet();
            for (size_t c = 0; c < buffers.size(); ++c) {
                writer.FilePath(folder.filePath(c));
                writer.SaveImage(buffers[c]);
            }
            writer.EndSet();
        } catch (const ComponentError& error) {
            // SkipWithError does not leave the loop body by itself, hence the return.
            state.SkipWithError(qPrintable(error.description()));
            return;
        }
    }
    // The rate counts the images' grey bytes, not the size of the files written.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(images.count() * images.greyBytes()));
}

void BM_Save(benchmark::State& state) { saveFourFiles(state, ScratchFolder::Medium::Memory); }
BENCHMARK(BM_Save)->Apply(imageSizes);

void BM_SaveOnDisk(benchmark::State& state) { saveFourFiles(state, ScratchFolder::Medium::Disk); }
// Wall time, since time spent waiting for the disk would not show up as CPU time.
BENCHMARK(BM_SaveOnDisk)->Apply(imageSizes)->UseRealTime();

} // namespace
