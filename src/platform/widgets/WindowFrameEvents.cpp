/*
 * Sorts native xcb events by type, and property changes also by atom, which is looked up once
 * through Qt's X11 connection.
 */
#include "WindowFrameEvents.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

namespace {

// The atom's number on this display, asked once; XCB_ATOM_NONE when there is no X11 connection.
xcb_atom_t frameExtentsAtom()
{
    // The lookup waits for the server's reply, so the first result is kept for the process,
    // XCB_ATOM_NONE included.
    static const xcb_atom_t atom = [] {
        const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
        xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
        if (!connection)
            return xcb_atom_t { XCB_ATOM_NONE };
        static constexpr char kName[] = "_NET_FRAME_EXTENTS";
        // The length leaves out the terminating NUL, and the 0 has the server create the atom if
        // it does not exist yet. The reply is the caller's to free.
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, sizeof kName - 1, kName), nullptr);
        const xcb_atom_t found = reply ? reply->atom : xcb_atom_t { XCB_ATOM_NONE };
        free(reply);
        return found;
    }();
    return atom;
}

} // namespace

bool WindowFrameEvents::frameChanged(const QByteArray& eventType, void* message)
{
    if (eventType != "xcb_generic_event_t" || !message)
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit marks an event sent by another client; without the mask a sent ReparentNotify
    // would arrive as 149 instead of 21 and match no case.
    switch (event->response_type & ~0x80) {
    case XCB_REPARENT_NOTIFY:
        return true;
    case XCB_PROPERTY_NOTIFY: {
        const xcb_atom_t atom = frameExtentsAtom();
        return atom != XCB_ATOM_NONE
            && reinterpret_cast<const xcb_property_notify_event_t*>(event)->atom == atom;
    }
    default:
        return false;
    }
}
