#pragma once

#include "SidecarPolicy.h"

#include <QString>
#include <cstdint>
#include <optional>

// What one lumograb run is asked to do. A setting left empty is not sent, so the board keeps
// the value it opened with.
struct GrabOptions {
    QString configPath;
    int32_t grabs = 1;
    // Position in the application's channel list: 0..3 one channel, 4 the pair 0-1, 5 the pair 2-3.
    std::optional<int32_t> channelPosition;
    std::optional<int32_t> triggerMode;
    std::optional<int32_t> imageType;
    std::optional<int32_t> binLevel;
    std::optional<int32_t> exposureMs;
    std::optional<int32_t> offset;
    // The path chosen for the four files; empty for no saving.
    QString savePath;
    // A series (docs/lumograb.md): up to seriesSets sets, one per everyMs on a fixed grid from the
    // series' start (0: back to back), for at most forSeconds; each set one grab, four numbered
    // files and a sidecar line. Unset counts and times do not limit.
    std::optional<int32_t> seriesSets;
    int32_t everyMs = 0;
    std::optional<int32_t> forSeconds;
    // A series: a set whose grab reports an error code gets its line and the series goes on.
    bool keepGoing = false;
    // The level statistics of every captured channel after each grab: a line on standard output
    // and, in a series, the frames' entries in the sidecar.
    bool stats = false;
    // What a series does with a sidecar that exists already.
    SidecarPolicy sidecarPolicy = SidecarPolicy::New;

    bool isSeries() const { return seriesSets || forSeconds; }

    friend bool operator==(const GrabOptions&, const GrabOptions&) = default;
};
