#pragma once

#include "LevelStatistics.h"

#include <QJsonObject>
#include <QString>
#include <cstdint>

// How lumograb's --stats writes a channel's level statistics (FrameStatistics): one line for
// standard output, and the object of a frame's "stats" in the sidecar.
class StatsLine {
public:
    // "stats 3 channel 0: min 0, max 255, mean 127.50, sd 127.50, at 0: 2, at 255: 2, above 128:
    // 50.00 %" (one line): grab or set number, channel, the figures, the white share in percent.
    static QString text(int32_t grab, int32_t channel, const LevelStatistics& stats, int32_t level);
    // {"minimum", "maximum", "mean", "standard_deviation" (both to 1e-4), "at_0", "at_255", "level",
    // "white_share" (a fraction, to 1e-6), "pixels"}.
    static QJsonObject json(const LevelStatistics& stats, int32_t level);
};
