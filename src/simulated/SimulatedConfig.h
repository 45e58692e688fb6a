#pragma once

#include "BoardLimits.h"
#include "ComponentError.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

// Limits that keep the replay images' memory bounded, whatever a file says.
namespace ReplayLimits {
inline constexpr int kMaxImagesPerChannel = 16;
// Decoded replay images of all channels together, at the board's size.
inline constexpr int64_t kMaxPixels = int64_t { 64 } * 1024 * 1024;
} // namespace ReplayLimits

// What one channel shows.
struct ChannelConfig {
    enum class Source { Pattern, Replay, Black };
    Source source = Source::Pattern;
    // Absolute paths of the replay images, shown in turn, one per grab.
    QStringList images;
};

// A series lumograb recorded, replayed on every channel ([replay]).
struct SeriesConfig {
    // The absolute path of its sidecar (NAME.jsonl); empty for none.
    QString sidecar;
    // After its last set: start again from the first, or fail every grab (292).
    bool loops = true;

    bool given() const { return !sidecar.isEmpty(); }
};

// Fault injection: errors a file asks for, so that the application's error paths can be tried.
struct FaultConfig {
    int32_t openError = 0;
    int32_t grabError = 290;
    // Every grab after the first grabErrorAfter grabs fails; 0 turns it off.
    int64_t grabErrorAfter = 0;
    // Every grabErrorEvery-th grab fails; 0 turns it off.
    int64_t grabErrorEvery = 0;
    // Every channel's source is lost for the sourceLostFor grabs after the first sourceLostAfter
    // grabs, and back from the next; sourceLostFor 0 turns it off.
    int64_t sourceLostAfter = 0;
    int64_t sourceLostFor = 0;
    // The operation that throws ComponentError while the board is open; empty for none.
    QString failOperation;
    int32_t failNumber = ErrorNumber::DeviceIO;
};

// The whole configuration of the board, as read from its .ini file; the defaults are a
// four-channel board with the real camera timing.
struct SimulatedConfig {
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
    // With a series, its recording gives the board's type, size and power-on values, and every
    // channel's images and timing.
    SeriesConfig series;
    FaultConfig faults;

    int32_t channelCount() const { return BoardLimits::channelCount(boardType); }
};
