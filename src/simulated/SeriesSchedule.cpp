/*
 * Works out which recorded set a grab gets and when. The constructor turns the recorded times into
 * clamped gaps, skews and spans; plan computes from these without changing anything, and take
 * records that the planned set was used.
 */
#include "SeriesSchedule.h"

#include <algorithm>
#include <numeric>

SeriesSchedule::SeriesSchedule(const std::vector<RecordedSeries::Set>& sets, bool loops)
    : m_gapsUs(sets.size(), 0)
    , m_skewsUs(sets.size())
    , m_spansUs(sets.size(), 0)
    , m_loops(loops)
{
    for (size_t i = 0; i < sets.size(); ++i) {
        // A time that runs backwards gives a gap of 0, and the first set has no predecessor to
        // measure from.
        if (i > 0)
            m_gapsUs[i] = std::clamp<int64_t>(sets[i].timeUs - sets[i - 1].timeUs, 0, kMaxGapUs);
        for (size_t channel = 0; channel < sets[i].skewUs.size(); ++channel) {
            m_skewsUs[i][channel] = std::clamp<int64_t>(sets[i].skewUs[channel], 0, kMaxSkewUs);
            m_spansUs[i] = std::max(m_spansUs[i], m_skewsUs[i][channel]);
        }
    }
    // The gap used when a loop wraps: gaps of 100 and 300 between three sets give 200. A single
    // set keeps 0, so it repeats without a wait.
    if (sets.size() > 1)
        m_gapsUs[0] = std::accumulate(m_gapsUs.begin() + 1, m_gapsUs.end(), int64_t { 0 })
            / static_cast<int64_t>(sets.size() - 1);
    for (size_t i = 0; i < sets.size(); ++i)
        m_longestWaitUs = std::max(m_longestWaitUs, m_gapsUs[i] + m_spansUs[i]);
}

SeriesSchedule::Plan SeriesSchedule::plan(int64_t nowUs) const
{
    const auto count = static_cast<int64_t>(m_gapsUs.size());
    // An empty schedule counts as ended, which also keeps the modulo below from dividing by zero.
    if (count == 0 || (!m_loops && m_taken >= count))
        return { true, 0, nowUs, nowUs };
    const auto set = static_cast<size_t>(m_taken % count);
    // With the last set at 1000000 and a gap of 40000, a grab at 1010000 gets 1040000, while one
    // at 1100000 gets 1100000.
    const int64_t setUs = m_taken == 0 ? nowUs : std::max(m_lastSetUs + m_gapsUs[set], nowUs);
    return { false, set, setUs, setUs + m_spansUs[set] };
}

void SeriesSchedule::take(const Plan& plan)
{
    // The set's own time is kept, not the time it was ready, so the next gap is not lengthened by
    // this set's span.
    m_lastSetUs = plan.setUs;
    ++m_taken;
}

int64_t SeriesSchedule::stampUs(const Plan& plan, int channel) const
{
    return plan.setUs + m_skewsUs[plan.set][static_cast<size_t>(channel)];
}
