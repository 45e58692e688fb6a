// The peer library's counterparts: cv::threshold on one thread and cv::imwrite, on the same images.
#include "BenchArguments.h"
#include "ChannelImageSet.h"
#include "ScratchFolder.h"

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <string>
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

void BM_CvImwrite(benchmark::State& state)
{
    cv::setNumThreads(1);
    const ChannelImageSet images(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const std::vector<cv::Mat> sources = greyMats(images);
    const ScratchFolder folder;
    std::vector<std::string> paths;
    for (size_t c = 0; c < sources.size(); ++c)
        paths.push_back(folder.filePath(c).toStdString());
    for (auto _ : state) {
        for (size_t c = 0; c < sources.size(); ++c)
            if (!cv::imwrite(paths[c], sources[c])) {
                state.SkipWithError("cv::imwrite failed");
                return;
            }
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(images.count() * images.greyBytes()));
}
BENCHMARK(BM_CvImwrite)->Apply(imageSizes);

} // namespace
