#pragma once

#include "BoardBackend.h"
#include "BranchContext.h"

#include <gst/app/gstappsink.h>
#include <gst/gst.h>

// The board's end of a channel's branch: what follows the operator's description. It turns the
// source's video into the board's full-range 8-bit grey at the board's size, in a sink that keeps
// only the newest frame, and hands each frame to the store.
class GreyOutput {
public:
    // The elements made and added to `branch`, linked among themselves; `input` is the pad the
    // description's output links to (a new reference). Nothing is added when one is missing.
    struct Elements {
        GstElement* sink = nullptr;
        GstPad* input = nullptr;
    };
    static Outcome add(GstElement* branch, BranchContext& context, Elements& made);
    // The sink's new-sample callback: copies the frame's grey into a pooled frame of the board's.
    static void deliver(GstAppSink* sink, BranchContext& context);
};
