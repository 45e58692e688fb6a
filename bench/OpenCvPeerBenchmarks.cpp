// The peer library's counterparts: cv::threshold on one thread, and cv::imwrite of the same
// images in memory (tmpfs) and on a disk, there also made durable as a save must be.
#include "BenchArguments.h"
#include "ChannelImageSet.h"
#include "ScratchFolder.h"

#include <cstdio>
#include <fcntl.h>
#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::vector<cv::Mat> greyMats(const ChannelImageSet& images)
{
    std::vector<cv::Mat> mats;
    for (size_t c = 0; c < images.count(); ++c) {
        const ImageFrame& frame = images.frame(c);
        mats.emplace_back(frame.height, frame.width, CV_8UC1, const_cast<uint8_t*>(frame.grey.data()));
    }
    return mats;
}

// Thresholds to 0 / 255 bytes, which is less work than the board's packing to one bit per pixel.
void BM_CvThreshold(benchmark::State& state)
{
    cv::setNumThreads(1);
    const ChannelImageSet images(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const std::vector<cv::Mat> sources = greyMats(images);
    std::vector<cv::Mat> results(sources.size());
    for (cv::Mat& result : results)
        result.create(sources[0].rows, sources[0].cols, CV_8UC1);
    for (auto _ : state) {
        for (size_t c = 0; c < sources.size(); ++c)
            cv::threshold(sources[c], results[c], ChannelImageSet::kBinLevel, 255, cv::THRESH_BINARY);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(images.count() * images.greyBytes()));
}
BENCHMARK(BM_CvThreshold)->Apply(imageSizes);

// The plain way to make a written file durable and atomic: write a temporary, sync its data to
// the disk, rename it over the target. Empty when it worked, else the step that failed.
const char* writeDurably(const std::string& path, const cv::Mat& image)
{
    // The extension stays last, since it tells cv::imwrite the format.
    const std::string temporary = path + ".tmp.bmp";
    if (!cv::imwrite(temporary, image))
        return "cv::imwrite failed";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return "cannot open the temporary file";
    const bool synced = ::fdatasync(fd) == 0;
    ::close(fd);
    if (!synced)
        return "fdatasync failed";
    if (std::rename(temporary.c_str(), path.c_str()) != 0)
        return "rename failed";
    return "";
}

void writeFourFiles(benchmark::State& state, ScratchFolder::Medium medium, bool durable)
{
    cv::setNumThreads(1);
    const ChannelImageSet images(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const std::vector<cv::Mat> sources = greyMats(images);
    const ScratchFolder folder(medium);
    if (!folder.problem().isEmpty()) {
        state.SkipWithError(qPrintable(folder.problem()));
        return;
    }
    std::vector<std::string> paths;
    for (size_t c = 0; c < sources.size(); ++c)
        paths.push_back(folder.filePath(c).toStdString());
    for (auto _ : state) {
        for (size_t c = 0; c < sources.size(); ++c) {
            const char* problem = durable ? writeDurably(paths[c], sources[c])
                                          : (cv::imwrite(paths[c], sources[c]) ? "" : "cv::imwrite failed");
            if (*problem != '\0') {
                state.SkipWithError(problem);
                return;
            }
        }
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(images.count() * images.greyBytes()));
}

void BM_CvImwrite(benchmark::State& state) { writeFourFiles(state, ScratchFolder::Medium::Memory, false); }
BENCHMARK(BM_CvImwrite)->Apply(imageSizes);

void BM_CvImwriteOnDisk(benchmark::State& state)
{
    writeFourFiles(state, ScratchFolder::Medium::Disk, false);
}
BENCHMARK(BM_CvImwriteOnDisk)->Apply(imageSizes)->UseRealTime();

void BM_DurableImwriteOnDisk(benchmark::State& state)
{
    writeFourFiles(state, ScratchFolder::Medium::Disk, true);
}
BENCHMARK(BM_DurableImwriteOnDisk)->Apply(imageSizes)->UseRealTime();

} // namespace
