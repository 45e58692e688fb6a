#pragma once

#include "Outcome.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

// What the replay of a recorded series reads of one line of lumograb's sidecar (docs/lumograb.md,
// "Series"): the set's number, board type, outcome, settings, the capture time of each frame and
// the files. Fields the replay does not read are not looked at.
struct SidecarLine {
    // The settings a set was recorded with, as the sidecar gives them.
    struct Settings {
        int32_t channelMode = 1;
        int32_t channel = 0;
        int32_t triggerMode = 0;
        int32_t imageType = 0;
        int32_t binLevel = 128;
        int32_t exposureUs = 10000;
        int32_t offset = 0;

        bool operator==(const Settings&) const = default;
    };
    struct Frame {
        int32_t channel = 0;
        int64_t captureTimeUs = 0;
    };

    int32_t set = 0;
    int32_t boardType = 0;
    int32_t errorCode = 0;
    Settings settings;
    // A good set's (error code 0) only: its captured frames, and its four files as written.
    QList<Frame> frames;
    QStringList files;

    // The line's text, without its LF, into line. Every field read must be there with a value of
    // its range: set 1..2147483647, board_type 6 or 7, error_code any 32-bit integer, the
    // settings within the board's ranges; a good set's frames one to four of distinct channels
    // 0..3, each capture_time_us a whole number 0..2^53, and files four strings. A refusal (code
    // 113) says what is wrong, without the line's number.
    static Outcome parse(QByteArrayView text, SidecarLine& line);
};
