#pragma once

#include "BoardLimits.h"

#include <QString>
#include <array>
#include <cstdint>

// The configuration of the camera board, as read from its .ini file (docs/board-config.md).
struct CameraConfig {
    // One camera identifier per channel; empty for a channel without a camera (it stays black).
    std::array<QString, BoardLimits::kChannelSlots> cameras;
    int32_t binLevel = 128;
    // 0 keeps the exposure the camera has.
    int32_t exposureUs = 0;
    int32_t offset = 0;
    // What a grab may wait beyond the exposure before it gives up.
    int64_t grabMarginUs = 500000;
    // How long a grab in external trigger mode waits for the line.
    int64_t triggerTimeoutUs = 1000000;
    // The camera's trigger source for external trigger mode.
    QString triggerLine = QStringLiteral("Line0");

    int32_t boardType() const { return BoardLimits::boardTypeOf(cameras); }
    int32_t channelCount() const { return BoardLimits::channelCount(boardType()); }
};
