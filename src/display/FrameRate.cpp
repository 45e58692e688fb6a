/*
 * Keeps the latest readings in a ring and takes the rate between the oldest and newest held.
 */
#include "FrameRate.h"

void FrameRate::add(int64_t timeUs, uint64_t framesReceived)
{
    if (m_count > 0) {
        const Reading& newest = m_readings[(m_next + kReadings - 1) % kReadings];
        // Checked before the time, so a restarted count empties the ring even if its time did not
        // advance.
        if (framesReceived < newest.frames) {
            m_count = 0;
            m_next = 0;
        } else if (timeUs <= newest.timeUs) {
            return;
        }
    }
    m_readings[m_next] = { timeUs, framesReceived };
    m_next = (m_next + 1) % kReadings;
    if (m_count < kReadings)
        ++m_count;
}

std::optional<double> FrameRate::perSecond() const
{
    if (m_count < 2)
        return std::nullopt;
    const Reading& newest = m_readings[(m_next + kReadings - 1) % kReadings];
    // Five readings 250 ms apart with 30 new frames give 30 * 1e6 / 1,000,000 = 30.0.
    const Reading& oldest = m_readings[(m_next + kReadings - m_count) % kReadings];
    return static_cast<double>(newest.frames - oldest.frames) * 1e6
        / static_cast<double>(newest.timeUs - oldest.timeUs);
}
