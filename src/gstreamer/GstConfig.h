#pragma once

#include <QString>
#include <array>
#include <cstdint>

// The configuration of the GStreamer board, as read from its .ini file (docs/board-config.md).
struct GstConfig {
    static constexpr int kChannelSlots = 4;

    // One source per channel in gst-launch syntax without a sink; empty for a channel without a
    // source (it stays black).
    std::array<QString, kChannelSlots> sources;
    // Where each description stands in the file, for the operator's message; 0 when unknown.
    std::array<int, kChannelSlots> sourceLines {};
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

    // Type 7 while only channels 0 and 1 have sources, type 6 once channel 2 or 3 has one.
    int32_t boardType() const { return sources[2].isEmpty() && sources[3].isEmpty() ? 7 : 6; }
    int32_t channelCount() const { return boardType() == 7 ? 2 : 4; }
};
