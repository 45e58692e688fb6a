#pragma once

#include "BoardBackend.h"
#include "BranchContext.h"

#include <gst/app/gstappsink.h>
#include <gst/gst.h>

// The board's end of a channel's branch: what follows the operator's description. It scales the
// source's video to the board's size, in a sink that keeps only the newest frame, and hands each
// frame's luma to the store as the board's full-range 8-bit grey. YUV keeps its own luma (no
// colour conversion); RGB and other grey are converted to grey.
class GreyOutput {
public:
    // The elements made and added to `branch`, linked among themselves; `input` is the pad the
    // description's output links to (a new reference). Nothing is added when one is missing.
    struct Elements {
        GstElement* sink = nullptr;
        GstPad* input = nullptr;
    };
    static Outcome add(GstElement* branch, BranchContext& context, Elements& made);
    // The sink's new-sample callback: copies the frame's luma into a pooled frame of the board's,
    // stretched when its caps mark studio range.
    static void deliver(GstAppSink* sink, BranchContext& context);
};
