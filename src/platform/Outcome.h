#pragma once

#include <QString>
#include <cstdint>

// What a step of the board's work came to: 0, or a documented error code with its reason in words
// for the operator, one whole line ("board.ini line 4: [board] width=x is not a plain decimal
// number", "Grab failed: camera A is lost"). The board answers both from GetErrorCode and
// GetErrorReason, so every layer below it, from the file's reader to a camera, reports in it.
struct Outcome {
    int32_t code = 0;
    QString reason;

    bool failed() const { return code != 0; }
};
