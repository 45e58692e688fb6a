#pragma once

#include <QString>
#include <cstdint>
#include <gst/gst.h>

// Whether a source description may run: an allow-list of elements (ElementRules), of the
// properties they may be given, of the files they may read and of the addresses they may listen
// on, and bounds on the description's size. A configuration file may read from a device, a file
// or a stream but must never make the program write a file, send data out, listen on every
// interface, or hold Open or the process's memory without a bound.
class ElementPolicy {
public:
    // A description's text, and the elements it holds once parsed (every bin's content counted).
    static constexpr int kMaxDescriptionBytes = 4096;
    static constexpr int kMaxElements = 32;
    // Elements a description's bins may add while they run (decodebin's parsers and decoders,
    // rtspsrc's RTP session).
    static constexpr int kMaxAddedElements = 64;
    // Each queue is a thread of its own.
    static constexpr int kMaxQueues = 4;
    // What a queue may hold, and what a source may read at once.
    static constexpr uint64_t kMaxQueueBytes = 64ULL * 1024 * 1024;
    static constexpr uint64_t kMaxBlockBytes = 4ULL * 1024 * 1024;
    // multifilesrc reads each of its files whole.
    static constexpr int64_t kMaxWholeFileBytes = 64LL * 1024 * 1024;

    // Before the description is parsed: its length and its count of links.
    static QString textRefusal(const QString& description);
    // Why this element of a description is refused ("filesink (Sink/File) ..."); empty when it
    // may run. Its file locations must already be absolute.
    static QString refusal(GstElement* element);
    // The same for an element a running bin has just added to `parent`.
    static QString refusalWhenAdded(GstElement* parent, GstElement* element);
    // The first refusal among a parsed description's elements (the bin itself is ours), or a
    // count past the bounds.
    static QString firstRefused(GstElement* description);
    // Gives every queue in or under the element a bound on what it holds.
    static void boundQueues(GstElement* element);
};
