#pragma once

#include <cstddef>

// Freezes the thread of Aravis' GigE Vision fake camera of this test process, as a camera whose
// firmware hangs: the thread stops at its next packet out (a command's answer or a frame's
// packet) and neither answers nor streams until thawed. The fake camera's thread is the one that
// answers from the GVCP port; every packet it sends passes through CameraFreezer::beforeSend.
class CameraFreezer {
public:
    enum class At {
        NextPacket, // its next answer or frame packet
        MidFrame, // after the leader and the first payload packet of its next frame
    };

    static void freeze(At at = At::NextPacket);
    // Ends a freeze or a cut.
    static void thaw();
    // True once the camera thread stands still.
    static bool frozen();
    // Waits until the camera thread stands still, or the milliseconds have passed; true in the former case.
    static bool waitUntilFrozen(int timeoutMs);
    // Cuts the camera's next frame off on its way: its stream packets after the leader and the
    // first payload packet are dropped, and so are all it streams after them, while it goes on
    // answering commands.
    static void cutStream();
    // Waits until the cut has dropped a packet, or the milliseconds have passed; true in the former case.
    static bool waitForCut(int timeoutMs);
    // The hook of the interposed g_socket_send_to; blocks the camera's thread while frozen, and
    // says whether the packet goes out.
    static bool beforeSend(int localPort, const char* packet, size_t size);
};
