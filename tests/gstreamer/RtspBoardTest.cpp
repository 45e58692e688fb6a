#include "GstError.h"
#include "GstTestSupport.h"
#include "RtspTestServer.h"

#include <chrono>
#include <gtest/gtest.h>

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kTiming = "grab_margin_us=1000000\nstart_timeout_us=10000000\n";

QByteArray rtspSources(const RtspTestServer& server)
{
    const QByteArray source
        = "rtspsrc location=" + server.url().toUtf8() + " latency=0 protocols=tcp ! decodebin";
    return "[sources]\nchannel0=" + source + "\nchannel1=" + source + "\n";
}

// Two channels stream from a loopback RTSP server; the server switched off mid-run is found
// within the grab's bound and reported with the documented code; once the server is back, a
// new Open works.
TEST(RtspBoard, ServerLostAndBack)
{
    RtspTestServer server;
    ASSERT_TRUE(server.start());
    GstRig rig;
    ASSERT_EQ(rig.open(rtspSources(server), kTiming).reason.toStdString(), "");
    EXPECT_EQ(rig.description.boardType, 7);
    for (int grab = 0; grab < 3; ++grab) {
        ASSERT_EQ(rig.grab({ 0, 1 }).reason.toStdString(), "") << "grab " << grab;
        ASSERT_EQ(rig.frames.size(), 2u);
        EXPECT_GT(rig.frames[0]->level(10, 10), 200);
    }

    const int port = server.port();
    server.stop();
    int32_t code = 0;
    const auto start = Clock::now();
    // Frames already on their way may still come; the loss must show within a few bounds.
    for (int grab = 0; grab < 5 && code == 0; ++grab) {
        const auto grabStart = Clock::now();
        code = rig.grab({ 0, 1 }).code;
        EXPECT_LT(Clock::now() - grabStart, std::chrono::milliseconds(1000 + 1500));
    }
    EXPECT_TRUE(code == GstError::SourceLost || code == GstError::NoFrame || code == GstError::EndOfStream)
        << code;
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(8));
    rig.backend.close();

    ASSERT_TRUE(server.start(port));
    ASSERT_EQ(rig.open(rtspSources(server), kTiming).reason.toStdString(), "");
    ASSERT_EQ(rig.grab({ 0 }).reason.toStdString(), "");
}

// RTSP as encoders mostly speak it and as the configuration guide writes it, over UDP: the udpsink
// that rtspsrc adds for its receiver reports to the server is let through, and the channel streams.
TEST(RtspBoard, StreamsOverUdp)
{
    RtspTestServer server;
    ASSERT_TRUE(server.start());
    GstRig rig;
    const QByteArray source = "rtspsrc location=" + server.url().toUtf8() + " latency=0 ! decodebin";
    ASSERT_EQ(rig.open("[sources]\nchannel0=" + source + "\n", kTiming).reason.toStdString(), "");
    for (int grab = 0; grab < 2; ++grab) {
        ASSERT_EQ(rig.grab({ 0 }).reason.toStdString(), "") << "grab " << grab;
        EXPECT_GT(rig.frames[0]->level(10, 10), 200);
    }
}

// A server that is not there fails Open with GStreamer's own reason, not a hang.
TEST(RtspBoard, NoServerFailsOpen)
{
    RtspTestServer server;
    ASSERT_TRUE(server.start());
    const QByteArray sources = rtspSources(server);
    server.stop();
    GstRig rig;
    const auto start = Clock::now();
    const BoardOutcome outcome = rig.open(sources, kTiming);
    EXPECT_EQ(outcome.code, GstError::SourceNotStarted) << qPrintable(outcome.reason);
    // Either channel may be the first to find the server missing; GStreamer's own words follow.
    EXPECT_TRUE(outcome.reason.contains(QLatin1String("did not start: "))) << qPrintable(outcome.reason);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(11));
}

} // namespace
