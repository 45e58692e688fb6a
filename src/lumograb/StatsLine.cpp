/*
 * Writes the same level statistics in two forms, a line of text for people and a JSON object for
 * the sidecar. The text gives the white share in percent, the object as a fraction.
 */
#include "StatsLine.h"

#include <cmath>

namespace {

// Rounds to the nearest multiple of unit: 0.1234567 with 1e-6 becomes 123457 units, so 0.123457.
// The result is still a double and may differ from that decimal in its last bits.
double roundedTo(double value, double unit) { return std::round(value / unit) * unit; }

} // namespace

QString StatsLine::text(int32_t grab, int32_t channel, const LevelStatistics& stats, int32_t level)
{
    // The first arg() fills %1 to %9 in one pass and leaves %10 as the lowest marker for the
    // second.
    return QStringLiteral("stats %1 channel %2: min %3, max %4, mean %5, sd %6, at 0: %7, at 255: %8, "
                          "above %9: %10 %")
        .arg(QString::number(grab), QString::number(channel), QString::number(stats.minimum),
            QString::number(stats.maximum), QString::number(stats.mean, 'f', 2),
            QString::number(stats.standardDeviation, 'f', 2), QString::number(stats.atZero()),
            QString::number(stats.atFull()), QString::number(level))
        .arg(QString::number(100.0 * stats.whiteShareAt(level), 'f', 2));
}

QJsonObject StatsLine::json(const LevelStatistics& stats, int32_t level)
{
    // Counts as doubles hold every pixel count of a frame exactly.
    return QJsonObject { { QStringLiteral("pixels"), static_cast<double>(stats.count) },
        { QStringLiteral("minimum"), stats.minimum }, { QStringLiteral("maximum"), stats.maximum },
        { QStringLiteral("mean"), roundedTo(stats.mean, 1e-4) },
        { QStringLiteral("standard_deviation"), roundedTo(stats.standardDeviation, 1e-4) },
        { QStringLiteral("at_0"), static_cast<double>(stats.atZero()) },
        { QStringLiteral("at_255"), static_cast<double>(stats.atFull()) }, { QStringLiteral("level"), level },
        { QStringLiteral("white_share"), roundedTo(stats.whiteShareAt(level), 1e-6) } };
}
