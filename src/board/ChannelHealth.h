#pragma once

#include <QString>
#include <cstdint>

// What one channel's source is doing, for the operator's display and the record of a grab: the
// backend tells what it receives, the front end what its grabs and pictures show.
struct ChannelHealth {
    enum class State {
        // No source on the channel, or the board is closed.
        None,
        // Frames come at the source's pace.
        Live,
        // The newest frame is older than the source's pace allows.
        Stale,
        // The source failed or ended; nothing is being done about it.
        Lost,
        // The source failed and is being opened again in the background.
        Reopening,
        // Frames come, but flat: a card streaming with no camera behind it.
        NoSignal,
        // Frames come, but the same one again and again.
        Frozen,
    };
    State state = State::None;
    // Since the Open, from the source: frames received, and frames a newer one replaced before a
    // grab took them.
    uint64_t framesReceived = 0;
    uint64_t framesDropped = 0;
    // The capture time of the newest frame received (CLOCK_MONOTONIC, us); 0 before the first.
    int64_t newestCaptureUs = 0;
    // Since the Open, the grabs of this channel that failed (counted by the front end).
    uint64_t failedGrabs = 0;
    // In a few words what the state means here ("waiting 2 s before opening rtsp://... again").
    QString detail;

    // The state in one word or two, as the display and the sidecar show it: "none", "live",
    // "stale", "lost", "reopening", "no signal", "frozen".
    static QString word(State state);
};
