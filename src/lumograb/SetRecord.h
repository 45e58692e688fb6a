#pragma once

#include "LevelStatistics.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

// What the sidecar says of one set of a series (docs/lumograb.md lists the fields).
struct SetRecord {
    struct Frame {
        int32_t channel = 0;
        // ImageFrame::captureTimeUs: the monotonic clock, comparable between channels and sets.
        int64_t captureTimeUs = 0;
        // The channel's source or camera as the configuration file names it.
        QString source;
        // How old the frame was when the grab returned it, in milliseconds.
        double ageMs = 0.0;
        // With --stats: the frame's levels, and the binarization level its white share is of.
        std::optional<LevelStatistics> stats;
        int32_t statsLevel = 0;
    };
    // What the board's front end said of a channel's source after the set's grab.
    struct Health {
        // ChannelHealth::word.
        QString state;
        // Since the previous set's grab, or for a series' first set since the series began.
        uint64_t framesReceived = 0;
        uint64_t framesDropped = 0;
        // ChannelHealth::detail: what the state means here; may be empty.
        QString detail;
    };
    // A channel the grab was for, captured or not.
    struct Channel {
        int32_t channel = 0;
        QString source;
        // None when the run was given no way to ask.
        std::optional<Health> health;
    };

    int32_t set = 0;
    // When the set's grab started, microseconds since 1970-01-01 UTC.
    int64_t wallClockUs = 0;
    int32_t boardType = 0;
    int32_t channelMode = 1;
    int32_t channel = 0;
    int32_t triggerMode = 0;
    int32_t imageType = 0;
    int32_t binLevel = 0;
    int32_t exposureUs = 0;
    int32_t offset = 0;
    double grabTimeMs = 0.0;
    int32_t errorCode = 0;
    // The slots of the --every grid that went by without a set since the previous set's.
    int64_t missedSlots = 0;
    // The board's reason for a non-zero error code; may be empty.
    QString reason;
    // The channels the grab was for (one, or the two of a pair), in channel order.
    QList<Channel> channels;
    // The channels the grab captured, in channel order.
    QList<Frame> frames;
    // The files written for the set, channel 0 first; none after a failed grab.
    QStringList files;
};

// The record as one line of JSON with its newline: a JSON Lines sidecar gets one per set.
QByteArray sidecarLine(const SetRecord& record);

// For a pair grab whose two frames were both captured: the second's capture time minus the first's.
std::optional<int64_t> pairSkewUs(const SetRecord& record);

// Microseconds since 1970 as "2026-12-24T04:05:06.123456Z".
QString utcTimestamp(int64_t wallClockUs);
