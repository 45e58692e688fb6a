#pragma once

#include <QString>
#include <gst/rtsp-server/rtsp-server.h>
#include <mutex>
#include <thread>

// An RTSP server on 127.0.0.1 in the test's own process, serving a live test source as
// motion JPEG at rtsp://127.0.0.1:<port>/test from a thread of its own.
class RtspTestServer {
public:
    RtspTestServer() = default;
    ~RtspTestServer();

    // Starts serving on the port (0: a free one); false when the port cannot be bound.
    bool start(int port = 0);
    // Drops every client and closes the port, as a server switched off would.
    void stop();
    // Stops sending (or sends again) while every session stays up: an encoder whose camera
    // stopped, seen from its clients.
    void stall(bool stalled);
    int port() const { return m_port; }
    QString url() const { return QStringLiteral("rtsp://127.0.0.1:%1/test").arg(m_port); }

private:
    GstRTSPServer* m_server = nullptr;
    // The gate of the media served now, and whether it is shut; set from the server's thread.
    std::mutex m_gateMutex;
    GstElement* m_gate = nullptr;
    bool m_stalled = false;
    GMainContext* m_context = nullptr;
    GMainLoop* m_loop = nullptr;
    unsigned m_source = 0;
    int m_port = 0;
    std::thread m_thread;
};
