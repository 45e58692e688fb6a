#pragma once

#include <QString>
#include <gst/gst.h>

// What a source description may hold: sources, parsers, demuxers, decoders, converters and
// filters. An element of the sink class or a tee is refused, because a configuration file may
// read from a device, a file or a stream but must never make the program write a file or send
// data out. The one exception is what RTSP itself must speak: rtspsrc adds udpsink children of its
// own while it sets up a UDP session, which send the receiver reports (RTCP) back to the server it
// reads from. Those are allowed when rtspsrc adds them running, never in a description.
class ElementPolicy {
public:
    // Why this one element is refused ("filesink (sink)"); empty when it is allowed.
    static QString refusal(GstElement* element);
    // The same for an element a running bin has just added to `parent`.
    static QString refusalWhenAdded(GstElement* parent, GstElement* element);
    // The first refused element inside a bin, at any depth, or in an element itself.
    static QString firstRefused(GstElement* element);
};
