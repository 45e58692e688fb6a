/*
 * Checks the time limit GrabTimeout::us computes from trigger mode, exposure, margin and trigger
 * timeout, one table row per rule.
 */
#include "GrabTimeout.h"

#include "FaultName.h"

#include <gtest/gtest.h>

namespace {

struct TimeoutCase {
    const char* fault;
    int32_t mode;
    int64_t exposure, margin, trigger, expected;
};

class GrabTimeoutTable : public ::testing::TestWithParam<TimeoutCase> { };

TEST_P(GrabTimeoutTable, BoundsEveryGrab)
{
    const TimeoutCase& c = GetParam();
    EXPECT_EQ(GrabTimeout::us(c.mode, c.exposure, c.margin, c.trigger), c.expected) << c.fault;
}

// Negative values count as zero: mode 2 with -5, 1000 and -7 gives 1000, where a plain sum would
// give 988. Mode 1 leaves the trigger timeout out: 250000 + 500000 = 750000.
INSTANTIATE_TEST_SUITE_P(Modes, GrabTimeoutTable,
    ::testing::Values(
        TimeoutCase { "free running ignores the trigger timeout", 0, 10000, 500000, 1000000, 510000 },
        TimeoutCase { "software trigger waits exposure plus margin", 1, 250000, 500000, 1000000, 750000 },
        TimeoutCase { "external trigger adds the line's timeout", 2, 10000, 500000, 1000000, 1510000 },
        TimeoutCase { "a negative value never shortens the bound below the rest", 2, -5, 1000, -7, 1000 },
        TimeoutCase { "an unknown mode is bounded like free running", 9, 1, 1000, 1000000, 1001 }),
    FaultName());

} // namespace
