#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

// The argument sets shared by the benchmarks: image sizes W/H, zooms in hundredths (0 = fit) and
// feeds FED. Unnamed, so that the runs are called BM_Tick/640/480/0/4 and so on.

// What the ticks bring new frames to, and so which bytes each publishes. A tick grabs once: one
// channel or one pair, as the channel list selects.
struct Feed {
    int channels; // the displays fed, from channel 0 on
    bool binary; // whether the 1-bit plane comes with the grey one (image type 2, else 0)

    // FED 1: channel 0 alone, grey, as the window is after set-up; 2: the pair 0-1 with both
    // planes, the most one grab captures; 4: the pairs 0-1 and 2-3 with both planes, one pair a
    // tick in turn, so that every display is fed every second tick.
    static Feed of(int64_t fed) { return { static_cast<int>(fed), fed != 1 }; }

    // The channels one grab captures: one, or a pair.
    int perGrab() const { return channels == 1 ? 1 : 2; }
    // The first channel of each grab, in the order the ticks take them.
    std::vector<int32_t> selections() const
    {
        std::vector<int32_t> firsts;
        for (int32_t first = 0; first < channels; first += perGrab())
            firsts.push_back(first);
        return firsts;
    }
};

inline void imageSizes(benchmark::internal::Benchmark* b) { b->Args({ 640, 480 })->Args({ 2048, 2048 }); }

inline void zooms(benchmark::internal::Benchmark* b) { b->Arg(0)->Arg(100)->Arg(1050); }

inline void imageSizesAndFeeds(benchmark::internal::Benchmark* b)
{
    for (int fed : { 1, 2, 4 })
        b->Args({ 640, 480, fed })->Args({ 2048, 2048, fed });
}

inline void imageSizesZoomsAndFeeds(benchmark::internal::Benchmark* b)
{
    for (int fed : { 1, 2, 4 })
        for (int zoom : { 0, 100, 1050 })
            b->Args({ 640, 480, zoom, fed })->Args({ 2048, 2048, zoom, fed });
}
