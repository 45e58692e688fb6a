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
// within the grab's bound and reported as the loss it is; once the server is back, a new Open
// works.
TEST(RtspBoard, ServerLostAndBack)
{
    RtspTestServer server;
    ASSERT_TRUE(server.start());
    GstRig rig;
    ASSERT_EQ(rig.open(rtspSources(server), kTiming), 0) << rig.said();
    EXPECT_EQ(rig.boardType(), 7);
    for (int grab = 0; grab < 3; ++grab) {
        // Held, so that a new frame cannot be the old one again: both channels of the pair get one.
        const auto before = rig.frames();
        ASSERT_EQ(rig.grab(2, 0), 0) << "grab " << grab << ": " << rig.said();
        EXPECT_NE(rig.frame(0), before[0]);
        EXPECT_NE(rig.frame(1), before[1]);
        EXPECT_GT(rig.frame(0)->level(10, 10), 200);
    }

    const int port = server.port();
    server.stop();
    int32_t code = 0;
    const auto start = Clock::now();
    // Frames already on their way may still come; the loss must show within a few bounds.
    for (int grab = 0; grab < 5 && code == 0; ++grab) {
        const auto grabStart = Clock::now();
        code = rig.grab(2, 0);
        EXPECT_LT(Clock::now() - grabStart, std::chrono::milliseconds(1000 + 1500));
    }
    EXPECT_EQ(code, GstError::SourceLost) << qPrintable(rig.errorReason());
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(8));
    rig.board.Close();

    ASSERT_TRUE(server.start(port));
    ASSERT_EQ(rig.open(rtspSources(server), kTiming), 0) << rig.said();
    ASSERT_EQ(rig.grab(1, 0), 0) << rig.said();
}

// RTSP as encoders mostly speak it and as the configuration guide writes it, over UDP: the udpsink
// that rtspsrc adds for its receiver reports to the server is let through, and the channel streams.
TEST(RtspBoard, StreamsOverUdp)
{
    RtspTestServer server;
    ASSERT_TRUE(server.start());
    GstRig rig;
    const QByteArray source = "rtspsrc location=" + server.url().toUtf8() + " latency=0 ! decodebin";
    ASSERT_EQ(rig.open("[sources]\nchannel0=" + source + "\n", kTiming), 0) << rig.said();
    for (int grab = 0; grab < 2; ++grab) {
        ASSERT_EQ(rig.grab(1, 0), 0) << "grab " << grab << ": " << rig.said();
        EXPECT_GT(rig.frame(0)->level(10, 10), 200);
    }
}

// Over TCP a server that goes away ends the stream: a live source's end is its loss (232), never a
// replay, even with loop=1; Close and the next Open keep their bounds, however often it happens.
TEST(RtspBoard, ServerLostOverTcpWithLoopIsALoss)
{
    RtspTestServer server;
    ASSERT_TRUE(server.start());
    const int port = server.port();
    GstRig rig;
    for (int round = 0; round < 3; ++round) {
        ASSERT_EQ(rig.open(rtspSources(server) + "loop=1\n", kTiming), 0)
            << "round " << round << ": " << rig.said();
        ASSERT_EQ(rig.grab(1, 0), 0) << rig.said();
        server.stop();
        int32_t code = 0;
        for (int grab = 0; grab < 5 && code == 0; ++grab)
            code = rig.grab(1, 0);
        EXPECT_EQ(code, GstError::SourceLost) << "round " << round << ": " << qPrintable(rig.errorReason());
        const auto closing = Clock::now();
        rig.board.Close();
        EXPECT_LT(Clock::now() - closing, std::chrono::seconds(1)) << "round " << round;
        ASSERT_TRUE(server.start(port));
    }
}

// Over UDP too, a server that goes away is a loss.
TEST(RtspBoard, ServerLostOverUdpIsALoss)
{
    RtspTestServer server;
    ASSERT_TRUE(server.start());
    GstRig rig;
    const QByteArray source = "rtspsrc location=" + server.url().toUtf8() + " latency=0 ! decodebin";
    ASSERT_EQ(rig.open("[sources]\nchannel0=" + source + "\n", kTiming), 0) << rig.said();
    ASSERT_EQ(rig.grab(1, 0), 0) << rig.said();
    server.stop();
    // Frames already on their way may still come.
    int32_t code = 0;
    for (int grab = 0; grab < 5 && code == 0; ++grab)
        code = rig.grab(1, 0);
    EXPECT_EQ(code, GstError::SourceLost) << qPrintable(rig.errorReason());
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
    const int32_t code = rig.open(sources, kTiming);
    const QString reason = rig.errorReason();
    EXPECT_EQ(code, GstError::SourceNotStarted) << qPrintable(reason);
    // Either channel may be the first to find the server missing; GStreamer's own words follow.
    EXPECT_TRUE(reason.contains(QLatin1String("did not start: "))) << qPrintable(reason);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(11));
}

} // namespace
