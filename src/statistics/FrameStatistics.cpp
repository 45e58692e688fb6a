#include "FrameStatistics.h"

#include "ImageFrame.h"

#include <cmath>

namespace {

// The extremes, mean and spread from the histogram: exact, in integers until the last step.
void summarise(LevelStatistics& s)
{
    uint64_t sum = 0;
    for (int value = 0; value < 256; ++value) {
        const uint64_t n = s.histogram[static_cast<size_t>(value)];
        s.count += n;
        sum += n * static_cast<uint64_t>(value);
    }
    if (s.count == 0)
        return;
    int low = 0;
    while (s.histogram[static_cast<size_t>(low)] == 0)
        ++low;
    int high = 255;
    while (s.histogram[static_cast<size_t>(high)] == 0)
        --high;
    s.minimum = low;
    s.maximum = high;
    const double count = static_cast<double>(s.count);
    s.mean = static_cast<double>(sum) / count;
    double squares = 0.0;
    for (int value = low; value <= high; ++value) {
        const double distance = value - s.mean;
        squares += static_cast<double>(s.histogram[static_cast<size_t>(value)]) * distance * distance;
    }
    s.standardDeviation = std::sqrt(squares / count);
}

} // namespace

LevelStatistics FrameStatistics::of(const ImageFrame& frame)
{
    return of(frame, QRect(0, 0, frame.width, frame.height));
}

LevelStatistics FrameStatistics::of(const ImageFrame& frame, const QRect& region)
{
    LevelStatistics s;
    const QRect area = region.intersected(QRect(0, 0, frame.width, frame.height));
    const bool readable = frame.hasGrey()
        ? frame.grey.size() >= static_cast<size_t>(frame.width) * static_cast<size_t>(frame.height)
        : frame.binary.size()
            >= static_cast<size_t>(frame.binaryStride()) * static_cast<size_t>(frame.height);
    if (area.isEmpty() || !readable)
        return s;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        if (frame.hasGrey()) {
            const uint8_t* row
                = frame.grey.data() + static_cast<size_t>(y) * static_cast<size_t>(frame.width);
            for (int x = area.left(); x <= area.right(); ++x)
                ++s.histogram[row[x]];
        } else {
            uint64_t white = 0;
            for (int x = area.left(); x <= area.right(); ++x)
                white += frame.bit(x, y) ? 1 : 0;
            s.histogram[255] += white;
            s.histogram[0] += static_cast<uint64_t>(area.width()) - white;
        }
    }
    summarise(s);
    return s;
}
