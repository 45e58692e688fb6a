#pragma once

#include "BoardBackend.h"
#include "Outcome.h"
#include "RecordedSeries.h"
#include "SeriesSchedule.h"
#include "SimulatedConfig.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

// A series lumograb recorded, replayed as the simulated board's channels: channel i shows file i
// of each set with images in turn, on the recording's timing (SeriesSchedule). The images are
// read at each grab, so a series costs memory by its number of sets, not its images.
//
// Levels: a file holds what the board gave at the set's settings, the offset applied. At the
// recorded offset a grab gives the file's levels pixel for pixel; another offset moves them by
// the difference (clamped to 0..255). The exposure changes nothing; the 1-bit plane is cut at the
// level in force.
class SeriesReplay {
public:
    // Reads and checks the series (RecordedSeriesReader); notes gets what Open logs of it.
    Outcome open(const SeriesConfig& config, QStringList& notes);
    void close();

    const RecordedSeries& series() const { return m_series; }
    // "series NAME.jsonl", for the record of a grab.
    QString source() const;
    // The next grab's set and times on the board's clock; plan.ended once a series that stops
    // has given its last set.
    SeriesSchedule::Plan plan(int64_t nowUs) const { return m_schedule.plan(nowUs); }
    // Channel's frame of the planned set, its planes as the image type asks, stamped; a file
    // that no longer reads as at Open gives code 293.
    Outcome render(
        const SeriesSchedule::Plan& plan, int channel, const BoardSettings& settings, ImageFrame& frame);
    void take(const SeriesSchedule::Plan& plan) { m_schedule.take(plan); }
    // Why a grab after the last set fails (292).
    QString endReason() const;
    int64_t longestWaitUs() const { return m_schedule.longestWaitUs(); }

private:
    RecordedSeries m_series;
    SeriesSchedule m_schedule;
    std::vector<uint8_t> m_levels;
};
