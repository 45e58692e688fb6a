#include "Stopwatch.h"

#include <gtest/gtest.h>

namespace {

// Catches whole milliseconds (the fraction lost), an origin other than the last Start, and a
// reading before any Start that is not 0.
TEST(Stopwatch, MillisecondsWithFractionsSinceTheLastStart)
{
    int64_t now = 5'000'000'000;
    Stopwatch watch([&] { return now; });
    double elapsed = -1.0;
    watch.GetElapsedMs(elapsed);
    EXPECT_EQ(elapsed, 0.0);
    watch.Start();
    now += 1'234'567;
    watch.GetElapsedMs(elapsed);
    EXPECT_DOUBLE_EQ(elapsed, 1.234567);
    watch.Start();
    now += 40'000;
    watch.GetElapsedMs(elapsed);
    EXPECT_DOUBLE_EQ(elapsed, 0.04);
}

// Catches a real clock that runs backwards or is not started.
TEST(Stopwatch, RealClockIsMonotonic)
{
    Stopwatch watch;
    watch.Start();
    double first = -1.0;
    double second = -1.0;
    watch.GetElapsedMs(first);
    watch.GetElapsedMs(second);
    EXPECT_GE(first, 0.0);
    EXPECT_GE(second, first);
}

} // namespace
