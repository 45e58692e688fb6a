/*
 * Turns a recorded series into stamped frames, reading the image files as they are asked for. open
 * loads the sets and builds the schedule from them; a grab then gets a plan, renders its channels
 * with it and calls take to move on. render leaves the schedule where it is, so a failed set can
 * be asked for again. m_levels is a working buffer that successive renders reuse.
 */
#include "SeriesReplay.h"

#include "Binarizer.h"
#include "LevelTable.h"
#include "RecordedSeriesReader.h"
#include "SimulatedError.h"

#include <QFileInfo>

Outcome SeriesReplay::open(const SeriesConfig& config, QStringList& notes)
{
    close();
    if (Outcome read = RecordedSeriesReader::read(config.sidecar, m_series, notes); read.failed())
        return read;
    m_schedule = SeriesSchedule(m_series.sets, config.loops);
    return {};
}

void SeriesReplay::close()
{
    m_series = RecordedSeries();
    m_schedule = SeriesSchedule();
    m_levels = {};
}

QString SeriesReplay::source() const
{
    return QStringLiteral("series ") + QFileInfo(m_series.sidecar).fileName();
}

// Needs a series with at least one set, since back is undefined on an empty vector.
QString SeriesReplay::endReason() const
{
    return QStringLiteral("end of the recorded series %1 after set %2 ([replay] at_end=stop)")
        .arg(QFileInfo(m_series.sidecar).fileName(), QString::number(m_series.sets.back().number));
}

Outcome SeriesReplay::render(
    const SeriesSchedule::Plan& plan, int channel, const BoardSettings& settings, ImageFrame& frame)
{
    const RecordedSeries::Set& set = m_series.sets[plan.set];
    if (Outcome read = m_series.folder.read(
            m_series.imageName(set, channel), m_series.size, SimulatedError::SeriesImageLost, m_levels);
        read.failed())
        return { read.code,
            QStringLiteral("set %1, channel %2: %3").arg(set.number).arg(channel).arg(read.reason) };
    frame.captureTimeUs = m_schedule.stampUs(plan, channel);
    // The file already holds the recorded offset, so just the difference is applied: recorded at
    // 10 and now 25, levels move up by 15 and 250 is clamped to 255.
    const LevelTable table(1.0, settings.offset - set.offset);
    if (!table.isIdentity())
        table.apply(m_levels.data(), m_levels.data(), m_levels.size());
    if (frame.hasGrey())
        frame.grey.assign(m_levels.begin(), m_levels.end());
    // Cut from the shifted levels, so a changed offset moves the binary plane too.
    if (frame.hasBinary())
        Binarizer::binarize(
            m_levels.data(), frame.width, frame.height, settings.binLevel, frame.binary.data());
    return {};
}
