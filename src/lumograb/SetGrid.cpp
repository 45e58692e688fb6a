#include "SetGrid.h"

#include <algorithm>

SetGrid::SetGrid(int64_t startUs, int64_t everyUs)
    : m_startUs(startUs)
    , m_everyUs(std::max<int64_t>(everyUs, 0))
{
}

int64_t SetGrid::nextSlotUs() const { return m_startUs + (m_lastSlot + 1) * m_everyUs; }

int64_t SetGrid::take(int64_t nowUs)
{
    const int64_t next = m_lastSlot + 1;
    // A set is never put into a slot before the next one, not even by a clock read early.
    const int64_t slot
        = m_everyUs == 0 || nowUs < m_startUs ? next : std::max(next, (nowUs - m_startUs) / m_everyUs);
    const int64_t missed = slot - next;
    m_lastSlot = slot;
    return missed;
}
