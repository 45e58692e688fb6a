#pragma once

#include "RecordedSeries.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// When the grabs of a replayed series get their sets, on the board's clock: in order, one set per
// grab that takes one, never one skipped, and never sooner than the recording's gap after the
// set before. The first grab gets the first set at once; each next set is due its recorded gap
// after the one before, and a grab that comes later than that gets it at once, stamped with the
// grab's time (the replay waits for a slow grabber instead of dropping frames). A set is ready
// once its last frame is: its channels' frames keep their recorded spacing (a pair's skew).
// After the last set the series starts again (the gap being the series' mean) or ends.
// Plain arithmetic on microseconds, so the board itself does the waiting.
class SeriesSchedule {
public:
    // The longest gap between two sets replayed, and the longest spacing of a set's frames:
    // longer ones (a series appended to hours later) are replayed this long, so that no grab
    // waits longer than kMaxGapUs + kMaxSkewUs. A set whose time is before the set before it
    // (a series appended to after the machine started again, its clock with it) follows at once.
    static constexpr int64_t kMaxGapUs = 5'000'000;
    static constexpr int64_t kMaxSkewUs = 1'000'000;

    struct Plan {
        // Stopped after the last set: nothing more comes.
        bool ended = false;
        // The set, an index of the series' sets.
        size_t set = 0;
        // The set's time: its earliest frame's stamp.
        int64_t setUs = 0;
        // When the grab returns, its last frame captured.
        int64_t readyAtUs = 0;
    };

    SeriesSchedule() = default;
    SeriesSchedule(const std::vector<RecordedSeries::Set>& sets, bool loops);

    Plan plan(int64_t nowUs) const;
    // A grab took the planned set; the next plan is for the set after it.
    void take(const Plan& plan);
    // The stamp of channel's frame of the planned set.
    int64_t stampUs(const Plan& plan, int channel) const;
    // The longest plan(now).readyAtUs - now of any grab.
    int64_t longestWaitUs() const { return m_longestWaitUs; }
    // The sets taken since the schedule began, every pass of a loop counted.
    int64_t taken() const { return m_taken; }

private:
    std::vector<int64_t> m_gapsUs; // m_gapsUs[i]: from set i - 1 to set i; [0] from the last to the first
    std::vector<std::array<int64_t, BoardLimits::kChannelSlots>> m_skewsUs;
    std::vector<int64_t> m_spansUs;
    bool m_loops = true;
    int64_t m_longestWaitUs = 0;
    int64_t m_taken = 0;
    int64_t m_lastSetUs = 0;
};
