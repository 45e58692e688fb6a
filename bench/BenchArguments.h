#pragma once

#include <benchmark/benchmark.h>

// The argument sets shared by the benchmarks: image sizes W/H and zooms in hundredths (0 = fit).
// Unnamed, so that the runs are called BM_Tick/640/480/0 and so on.

inline void imageSizes(benchmark::internal::Benchmark* b) { b->Args({ 640, 480 })->Args({ 2048, 2048 }); }

inline void zooms(benchmark::internal::Benchmark* b) { b->Arg(0)->Arg(100)->Arg(1050); }

inline void imageSizesAndZooms(benchmark::internal::Benchmark* b)
{
    for (int zoom : { 0, 100, 1050 })
        b->Args({ 640, 480, zoom })->Args({ 2048, 2048, zoom });
}
