#pragma once

#include <cstdint>

// The fixed grid of a series with --every: slot k begins at start + k x every on the monotonic
// clock, whatever the sets before it took, so that a long series keeps to its times instead of
// falling behind by each set's own overhead. A set takes the slot it starts in; one that starts
// late, because the set before it overran, starts at once, and the slots that went by without a
// set are counted as missed.
class SetGrid {
public:
    // everyUs 0 is no grid: every set is due at once and none is ever missed.
    SetGrid(int64_t startUs, int64_t everyUs);

    // When the next set is due: the start of the slot after the last one taken.
    int64_t nextSlotUs() const;
    // Takes the slot of a set starting at nowUs; returns how many slots since the last one taken
    // went by without a set.
    int64_t take(int64_t nowUs);

private:
    int64_t m_startUs;
    int64_t m_everyUs;
    int64_t m_lastSlot = -1;
};
