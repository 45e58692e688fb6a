#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

// Frames per second of a source from readings of its count of frames received, taken a few times
// a second: over the last kReadings readings (a second at four a second), so that the figure
// follows a change within a second without jumping at every frame.
class FrameRate {
public:
    static constexpr size_t kReadings = 5;

    // The count at timeUs. A count that went down (the board was opened again) starts afresh; a
    // reading no later than the one before is left out.
    void add(int64_t timeUs, uint64_t framesReceived);
    // Unknown until two readings.
    std::optional<double> perSecond() const;

private:
    struct Reading {
        int64_t timeUs = 0;
        uint64_t frames = 0;
    };
    std::array<Reading, kReadings> m_readings {};
    // Readings held, and where the next goes.
    size_t m_count = 0;
    size_t m_next = 0;
};
