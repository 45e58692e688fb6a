#pragma once

#include "BoardLimits.h"

#include <QString>
#include <array>
#include <cstdint>

// The configuration of the GStreamer board, as read from its .ini file (docs/board-config.md).
struct GstConfig {
    // One source per channel in gst-launch syntax without a sink; empty for a channel without a
    // source (it stays black).
    std::array<QString, BoardLimits::kChannelSlots> sources;
    // Where each description stands in the file, for the operator's message; 0 when unknown.
    std::array<int, BoardLimits::kChannelSlots> sourceLines {};
    // The folder of the .ini file: relative file locations in the descriptions are taken from it.
    QString folder;
    int32_t width = 640;
    int32_t height = 480;
    int32_t binLevel = 128;
    int32_t exposureUs = 10000;
    int32_t offset = 0;
    // A source that reaches its end (a file) starts again from the beginning.
    bool loop = false;
    // What a grab may wait for a frame, beyond the exposure in trigger mode 1.
    int64_t grabMarginUs = 500000;
    // What Open waits for every source's first frame.
    int64_t startTimeoutUs = 10000000;

    int32_t boardType() const { return BoardLimits::boardTypeOf(sources); }
    int32_t channelCount() const { return BoardLimits::channelCount(boardType()); }
};
