#include "FrameStatistics.h"

#include "ImageFrame.h"

#include <array>
#include <cmath>
#include <cstdint>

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

// The grey levels of the area, counted into four partial histograms in turn and added up at the
// end: with one, each pixel of a run of equal levels waits for the count the pixel before it has
// just written, and counting took about 1.6 times as long.
void countGrey(const ImageFrame& frame, const QRect& area, std::array<uint64_t, 256>& histogram)
{
    std::array<std::array<uint32_t, 256>, 4> parts {};
    const auto flush = [&] {
        for (size_t value = 0; value < 256; ++value) {
            histogram[value]
                += uint64_t { parts[0][value] } + parts[1][value] + parts[2][value] + parts[3][value];
            for (auto& part : parts)
                part[value] = 0;
        }
    };
    const auto width = static_cast<uint64_t>(area.width());
    // A partial count is at most the pixels counted since the last flush, which stay within 32 bits.
    uint64_t sinceFlush = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        if (sinceFlush + width > UINT32_MAX) {
            flush();
            sinceFlush = 0;
        }
        const uint8_t* row = frame.grey.data() + static_cast<size_t>(y) * static_cast<size_t>(frame.width);
        int x = area.left();
        for (; x + 3 <= area.right(); x += 4) {
            ++parts[0][row[x]];
            ++parts[1][row[x + 1]];
            ++parts[2][row[x + 2]];
            ++parts[3][row[x + 3]];
        }
        for (; x <= area.right(); ++x)
            ++parts[0][row[x]];
        sinceFlush += width;
    }
    flush();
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
    if (frame.hasGrey())
        countGrey(frame, area, s.histogram);
    else
        for (int y = area.top(); y <= area.bottom(); ++y) {
            uint64_t white = 0;
            for (int x = area.left(); x <= area.right(); ++x)
                white += frame.bit(x, y) ? 1 : 0;
            s.histogram[255] += white;
            s.histogram[0] += static_cast<uint64_t>(area.width()) - white;
        }
    summarise(s);
    return s;
}
