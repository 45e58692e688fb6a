/*
 * Holds or drops the fake camera's packets by defining g_socket_send_to in front of GIO's own.
 * Each send asks beforeSend, which reads the shared State under its mutex and lets the packet
 * pass, blocks the calling thread until thaw, or has the packet dropped. Tests set that state
 * through freeze, cutStream and thaw, and wait on the same condition variable for the result. The
 * camera's thread is known only from its first send from the GVCP port, so nothing is held or
 * dropped before that.
 */
#include "CameraFreezer.h"

#include <gio/gio.h>

#include <chrono>
#include <condition_variable>
#include <dlfcn.h>
#include <mutex>
#include <thread>

namespace {

constexpr int kGvcpPort = 3956;
// Payload packets let through before a frame is cut.
constexpr int kPacketsBeforeCut = 1;
constexpr unsigned char kGvspLeader = 0x01;
constexpr unsigned char kGvspPayload = 0x03;

struct State {
    std::mutex mutex;
    std::condition_variable changed;
    std::thread::id camera;
    bool armed = false;
    CameraFreezer::At at = CameraFreezer::At::NextPacket;
    bool inFrame = false;
    int payloadSent = 0;
    // True only while the camera's thread waits inside beforeSend; armed alone does not mean it
    // has stopped yet.
    bool stopped = false;
    bool cutting = false;
    bool cut = false;
};

State& state()
{
    static State s;
    return s;
}

} // namespace

void CameraFreezer::freeze(At at)
{
    std::lock_guard lock(state().mutex);
    state().armed = true;
    state().at = at;
    // Forgets a frame already under way, so a MidFrame freeze counts from the next leader.
    state().inFrame = false;
    state().payloadSent = 0;
}

void CameraFreezer::thaw()
{
    {
        std::lock_guard lock(state().mutex);
        state().armed = false;
        state().cutting = false;
        state().cut = false;
    }
    state().changed.notify_all();
}

bool CameraFreezer::frozen()
{
    std::lock_guard lock(state().mutex);
    return state().stopped;
}

bool CameraFreezer::waitUntilFrozen(int timeoutMs)
{
    State& s = state();
    std::unique_lock lock(s.mutex);
    return s.changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return s.stopped; });
}

void CameraFreezer::cutStream()
{
    std::lock_guard lock(state().mutex);
    state().cutting = true;
    state().cut = false;
    state().inFrame = false;
    state().payloadSent = 0;
}

bool CameraFreezer::waitForCut(int timeoutMs)
{
    State& s = state();
    std::unique_lock lock(s.mutex);
    return s.changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return s.cut; });
}

bool CameraFreezer::beforeSend(int localPort, const char* packet, size_t size)
{
    State& s = state();
    std::unique_lock lock(s.mutex);
    // Noted even when nothing is armed, so that a later freeze already knows the thread.
    if (localPort == kGvcpPort)
        s.camera = std::this_thread::get_id();
    if ((!s.armed && !s.cutting) || std::this_thread::get_id() != s.camera)
        return true;
    // GVSP: status (2 bytes), frame id (2), then the content type in the low seven bits of the next byte.
    const unsigned char content = localPort != kGvcpPort && size > 4 ? (packet[4] & 0x7f) : 0;
    const bool midFrame = s.armed ? s.at == At::MidFrame : true;
    // Once a packet has been cut, the counting is skipped, so later leaders and payloads are
    // dropped too.
    if (midFrame && !s.cut) {
        if (content == kGvspLeader)
            s.inFrame = true;
        // The leader passes, the first payload packet makes the count 1 and passes, and the second
        // makes it 2 and falls through to the cut or freeze.
        if (!s.inFrame || content != kGvspPayload || ++s.payloadSent <= kPacketsBeforeCut)
            return true;
    }
    if (s.cutting) {
        // Commands are answered; the stream stays cut.
        if (localPort == kGvcpPort)
            return true;
        s.cut = true;
        s.changed.notify_all();
        return false;
    }
    s.stopped = true;
    s.changed.notify_all();
    // Waiting releases the mutex; otherwise thaw could never clear armed.
    s.changed.wait(lock, [&] { return !s.armed; });
    s.stopped = false;
    return true;
}

// Every g_socket_send_to of the process passes here (the executable's definition comes first);
// only the fake camera's thread is ever held.
extern "C" gssize g_socket_send_to(GSocket* socket, GSocketAddress* address, const gchar* buffer, gsize size,
    GCancellable* cancellable, GError** error)
{
    using Send = gssize (*)(GSocket*, GSocketAddress*, const gchar*, gsize, GCancellable*, GError**);
    // RTLD_NEXT skips this definition and finds the library's; a plain lookup could return this
    // function and recurse.
    static const auto real = reinterpret_cast<Send>(dlsym(RTLD_NEXT, "g_socket_send_to"));
    int port = 0;
    if (GSocketAddress* local = g_socket_get_local_address(socket, nullptr)) {
        if (G_IS_INET_SOCKET_ADDRESS(local))
            port = g_inet_socket_address_get_port(G_INET_SOCKET_ADDRESS(local));
        g_object_unref(local);
    }
    if (!CameraFreezer::beforeSend(port, buffer, size))
        return static_cast<gssize>(size);
    return real(socket, address, buffer, size, cancellable, error);
}
