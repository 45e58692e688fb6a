#pragma once

#include <QString>
#include <cstdint>
#include <gst/gst.h>
#include <optional>

// What a V4L2 capture card says of the input it digitises: an analog card keeps streaming with
// no camera behind it, and its driver knows (VIDIOC_ENUMINPUT's status: no power, no signal, no
// sync lock). Asked of an open v4l2src, from the thread that watches the sources.
class V4l2InputStatus {
public:
    struct Input {
        uint32_t index = 0;
        QString name;
        // V4L2_IN_ST_* flags.
        uint32_t status = 0;
    };

    // The input the device digitises now; nothing when the descriptor is no V4L2 device or its
    // driver does not say.
    static std::optional<Input> read(int fd);
    // The flags that mean no picture reaches the card, in words ("no signal, no horizontal
    // sync lock"); empty when there is a picture. Colour, flips and the like are no loss.
    static QString problem(uint32_t status);
    // For a v4l2src whose device is open: "the card reports no signal on input 0 (Composite0)";
    // empty when the card reports a picture, or cannot tell.
    static QString of(GstElement* v4l2src);
};
