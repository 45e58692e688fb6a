#pragma once

#include "ChannelHealth.h"

#include <QString>
#include <cstdint>
#include <optional>

// The words of a display's health line, short and in English as ChannelHealth::word gives the
// state, so that they read the same on the display, in the sidecar and in a report.
namespace HealthText {

// "29.9 fps", one decimal; "- fps" while the rate is not known yet.
QString framesPerSecond(std::optional<double> perSecond);
// The age of the frame shown: "40 ms" below a second, "1.5 s" below a minute, then "75 s";
// "no frame" before the first captured one. A negative age (clocks a step apart) reads 0 ms.
QString age(std::optional<int64_t> ageUs);
// "3 failed".
QString failed(uint64_t failedGrabs);
// "live | 29.9 fps | 40 ms | 0 failed".
QString line(ChannelHealth::State state, std::optional<double> perSecond, std::optional<int64_t> ageUs,
    uint64_t failedGrabs);

} // namespace HealthText
