#pragma once

#include "ComponentError.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

// Limits that keep every allocation of the board bounded, whatever a file says.
namespace BoardLimits {
inline constexpr int32_t kMaxSide = 8192;
// All channels together: four channels of 4096 x 4096, or two of 8192 x 4096.
inline constexpr int64_t kMaxTotalPixels = int64_t { 64 } * 1024 * 1024;
inline constexpr int kMaxReplayImagesPerChannel = 16;
// Decoded replay images of all channels together, at the board's size.
inline constexpr int64_t kMaxReplayPixels = int64_t { 64 } * 1024 * 1024;
inline constexpr int64_t kMaxConfigBytes = int64_t { 1024 } * 1024;
inline constexpr int kChannelSlots = 4;
} // namespace BoardLimits

// What one channel shows.
struct ChannelConfig {
    enum class Source { Pattern, Replay, Black };
    Source source = Source::Pattern;
    // Absolute paths of the replay images, shown in turn, one per grab.
    QStringList images;
};

// Fault injection: errors a file asks for, so that the application's error paths can be tried.
struct FaultConfig {
    int32_t openError = 0;
    int32_t grabError = 290;
    // Every grab after the first grabErrorAfter grabs fails; 0 turns it off.
    int64_t grabErrorAfter = 0;
    // Every grabErrorEvery-th grab fails; 0 turns it off.
    int64_t grabErrorEvery = 0;
    // The operation that throws ComponentError while the board is open; empty for none.
    QString failOperation;
    int32_t failNumber = ErrorNumber::DeviceIO;
};

// The whole configuration of the board, as read from its .ini file; the defaults are a
// four-channel board with the real camera timing.
struct BoardConfig {
    int32_t boardType = 6;
    int32_t pairFactor = 1;
    int32_t width = 640;
    int32_t height = 480;
    int32_t binLevel = 128;
    int32_t exposureUs = 10000;
    int32_t offset = 0;
    int64_t framePeriodUs = 33333;
    int64_t triggerPeriodUs = 0;
    int64_t triggerTimeoutUs = 1000000;
    int64_t exposureReferenceUs = 10000;
    std::array<ChannelConfig, BoardLimits::kChannelSlots> channels;
    FaultConfig faults;

    // Type 7 is the two-channel board; every other type has four channel slots.
    int32_t channelCount() const { return boardType == 7 ? 2 : 4; }
};
