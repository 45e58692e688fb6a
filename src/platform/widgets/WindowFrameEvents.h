#pragma once

#include <QByteArray>

// Whether a native event tells that a top-level window's frame is now known or has changed: the
// window manager framed it (ReparentNotify) or changed the frame's extents (_NET_FRAME_EXTENTS,
// which it also changes on maximise and restore). Qt learns the new frame from the same event, so
// a window that lays itself out from its outer size does so after the event (queued), not in it.
// X11 only: on other platforms, and offscreen, nothing is such an event.
class WindowFrameEvents {
public:
    static bool frameChanged(const QByteArray& eventType, void* message);
};
