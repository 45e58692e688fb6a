/*
 * Runs a loopback RTSP server inside the test process, on a main context and thread of its own, so
 * that a test can take it away from its clients and bring it back. start() binds the port before
 * it launches the loop thread; stop() ends that thread first, then takes the server apart on the
 * caller's thread. The valve in the served pipeline is reached both from the media callback and
 * from stall(), so m_gateMutex guards it together with m_stalled.
 */
#include "RtspTestServer.h"

#include <gst/rtsp-server/rtsp-server.h>

RtspTestServer::~RtspTestServer() { stop(); }

bool RtspTestServer::start(int port)
{
    gst_init(nullptr, nullptr);
    m_server = gst_rtsp_server_new();
    // A port of the kernel's choosing (port 0) on loopback, in each test executable's own network
    // namespace where it has one (NetworkOfItsOwn.cpp): two runs on one machine never meet.
    gst_rtsp_server_set_address(m_server, "127.0.0.1");
    gst_rtsp_server_set_service(m_server, QByteArray::number(port).constData());
    GstRTSPMountPoints* mounts = gst_rtsp_server_get_mount_points(m_server);
    GstRTSPMediaFactory* factory = gst_rtsp_media_factory_new();
    gst_rtsp_media_factory_set_launch(factory,
        "( videotestsrc is-live=true pattern=white ! "
        "video/x-raw,format=I420,width=64,height=48,framerate=30/1 ! valve name=gate ! jpegenc "
        "! "
        "rtpjpegpay name=pay0 pt=96 )");
    // One media for all clients, so the single m_gate acts on every session's stream.
    gst_rtsp_media_factory_set_shared(factory, TRUE);
    g_signal_connect(factory, "media-configure",
        G_CALLBACK(+[](GstRTSPMediaFactory*, GstRTSPMedia* media, gpointer data) {
            auto* server = static_cast<RtspTestServer*>(data);
            std::lock_guard lock(server->m_gateMutex);
            GstElement* top = gst_rtsp_media_get_element(media);
            if (server->m_gate)
                gst_object_unref(server->m_gate);
            server->m_gate = gst_bin_get_by_name(GST_BIN(top), "gate");
            // A new media takes over what stall() last set: after stall(true), its valve drops
            // frames from the start.
            g_object_set(server->m_gate, "drop", server->m_stalled ? TRUE : FALSE, nullptr);
            gst_object_unref(top);
        }),
        this);
    // Takes over the factory's reference, so only the mounts are released here.
    gst_rtsp_mount_points_add_factory(mounts, "/test", factory);
    g_object_unref(mounts);
    m_context = g_main_context_new();
    m_loop = g_main_loop_new(m_context, FALSE);
    m_source = gst_rtsp_server_attach(m_server, m_context);
    if (m_source == 0) {
        stop();
        return false;
    }
    // Attaching has bound the socket, so port 0 has become a real number by now. stop() leaves
    // m_port as it is, which keeps url() the same for a restart on that port.
    m_port = gst_rtsp_server_get_bound_port(m_server);
    m_thread = std::thread([loop = m_loop] { g_main_loop_run(loop); });
    return true;
}

void RtspTestServer::stall(bool stalled)
{
    std::lock_guard lock(m_gateMutex);
    m_stalled = stalled;
    if (m_gate)
        g_object_set(m_gate, "drop", stalled ? TRUE : FALSE, nullptr);
}

void RtspTestServer::stop()
{
    if (m_thread.joinable()) {
        // Quit from inside the loop: a quit before the thread runs the loop would be lost.
        GSource* quit = g_idle_source_new();
        g_source_set_callback(
            quit,
            [](gpointer loop) {
                g_main_loop_quit(static_cast<GMainLoop*>(loop));
                return G_SOURCE_REMOVE;
            },
            m_loop, nullptr);
        g_source_attach(quit, m_context);
        g_source_unref(quit);
        m_thread.join();
    }
    // With the loop thread joined, this thread may run the context itself. A start() that could
    // not bind also comes through here, with no thread and m_source 0.
    if (m_server) {
        gst_rtsp_server_client_filter(
            m_server, [](GstRTSPServer*, GstRTSPClient*, gpointer) { return GST_RTSP_FILTER_REMOVE; },
            nullptr);
        if (m_source != 0) {
            if (GSource* source = g_main_context_find_source_by_id(m_context, m_source))
                g_source_destroy(source);
        }
        // The sessions' media are torn down on the server's context.
        while (g_main_context_iteration(m_context, FALSE)) { }
        g_object_unref(m_server);
        m_server = nullptr;
    }
    {
        std::lock_guard lock(m_gateMutex);
        if (m_gate)
            gst_object_unref(m_gate);
        m_gate = nullptr;
    }
    if (m_loop)
        g_main_loop_unref(m_loop);
    if (m_context)
        g_main_context_unref(m_context);
    m_loop = nullptr;
    m_context = nullptr;
    m_source = 0;
}
