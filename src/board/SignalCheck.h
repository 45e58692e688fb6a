#pragma once

#include "ChannelHealth.h"

#include <cstdint>

struct ImageFrame;

// What one channel's pictures say about its source, whatever the backend: a capture card keeps
// streaming with no camera behind it (a flat black or blue picture), or a source hands out the
// same picture again and again. Fed with every frame the front end publishes for the channel.
//
// Both are judged on a grid of at most kGrid x kGrid pixels spread evenly over the frame (the
// grey levels, or the 1-bit plane as 0 / 255 for a frame without grey), so a frame costs the same
// few microseconds at every size.
// - No signal: the levels between the 1st and the 99th percentile of the grid span fewer than
//   kFlatSpread levels. A picture with a little noise or a caption still counts as flat.
// - Frozen: kFrozenRepeats frames in a row each identical to the one before (the same size and
//   the same levels on the grid). A source that replays one still image on purpose (the simulated
//   board's replay of one file, a still picture looped) reads as frozen, which is what it is.
// A flat picture is also the same picture every time: no signal says more, and wins.
class SignalCheck {
public:
    enum class Verdict {
        // Nothing fed since the last reset.
        Unknown,
        Pictures,
        NoSignal,
        Frozen,
    };

    static constexpr int kGrid = 32;
    static constexpr int kFlatSpread = 8;
    static constexpr int kFrozenRepeats = 25;

    void feed(const ImageFrame& frame);
    // Forgets every frame (at Open and Close).
    void reset() { *this = SignalCheck {}; }
    Verdict verdict() const;

    // The state a channel's health shows: the picture's verdict over a source that is live, or
    // over one whose backend does not say; a source known to be stale, lost or reopening keeps
    // that word.
    static ChannelHealth::State combined(ChannelHealth::State backend, Verdict pictures);

private:
    bool m_fed = false;
    bool m_flat = false;
    uint64_t m_fingerprint = 0;
    int m_repeats = 0;
};
