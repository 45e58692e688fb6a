#include "GstError.h"
#include "GstTestSupport.h"
#include "RtspTestServer.h"

#include <QStringList>
#include <chrono>
#include <gtest/gtest.h>
#include <optional>

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kTiming = "grab_margin_us=1000000\nstart_timeout_us=10000000\n";

QByteArray rtspSources(const RtspTestServer& server)
{
    const QByteArray source
        = "rtspsrc location=" + server.url().toUtf8() + " latency=0 protocols=tcp ! decodebin";
    return "[sources]\nchannel0=" + source + "\nchannel1=" + source + "\n";
}

enum class Transport { Tcp, Udp };

QByteArray rtspSource(const RtspTestServer& server, Transport transport)
{
    return "rtspsrc location=" + server.url().toUtf8() + " latency=0"
        + (transport == Transport::Tcp ? " protocols=tcp" : "") + " ! decodebin";
}

// Frames come: at the source's pace, or late on a loaded machine (a sanitized build).
bool flowing(ChannelHealth::State state)
{
    return state == ChannelHealth::State::Live || state == ChannelHealth::State::Stale;
}

class RtspRecovery : public ::testing::TestWithParam<Transport> {
protected:
    // Grabs channel 0 until the code comes or the time runs out; each grab within its bound, and the
    // test source of channel 1 grabbing between any two.
    int32_t grabUntil(int32_t wanted, std::chrono::seconds within)
    {
        const auto end = Clock::now() + within;
        std::optional<int32_t> code;
        while (code != wanted && Clock::now() < end) {
            const auto grabStart = Clock::now();
            code = rig.grab(1, 0);
            EXPECT_LT(Clock::now() - grabStart, std::chrono::milliseconds(1000 + 1500)) << *code;
            if (code == GstError::SourceReopening)
                reasons << rig.errorReason();
            EXPECT_EQ(rig.grab(1, 1), 0) << "the other channel: " << rig.said();
        }
        return code.value_or(-1);
    }

    RtspTestServer server;
    GstRig rig;
    QStringList reasons;
};

// The server switched off with the board open: the channel's grabs fail at once with 236 and
// what the channel waits for, its health says reopening, the test source beside it goes on; once
// the server is back the channel grabs again by itself, live again, however often it happens.
TEST_P(RtspRecovery, ServerLostAndBackWithoutReselection)
{
    ASSERT_TRUE(server.start());
    const int port = server.port();
    ASSERT_EQ(rig.open("[sources]\nchannel0=" + rtspSource(server, GetParam())
                      + "\nchannel1=videotestsrc is-live=true ! video/x-raw,framerate=30/1\nloop=1\n",
                  kTiming),
        0)
        << rig.said();
    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(grabUntil(0, std::chrono::seconds(10)), 0) << "round " << round << ": " << rig.said();
        const ChannelHealth live = rig.health(0);
        EXPECT_TRUE(flowing(live.state))
            << qPrintable(ChannelHealth::word(live.state)) << qPrintable(live.detail);
        EXPECT_GT(live.framesReceived, 0u);
        EXPECT_GT(live.newestCaptureUs, 0);

        server.stop();
        // Frames already on their way may still come; the loss shows within a few bounds.
        ASSERT_EQ(grabUntil(GstError::SourceReopening, std::chrono::seconds(12)), GstError::SourceReopening)
            << "round " << round << ": " << rig.said();
        EXPECT_TRUE(reasons.last().contains(QLatin1String("channel 0: source lost (")))
            << qPrintable(reasons.last());
        EXPECT_TRUE(reasons.last().contains(QLatin1String("opening it again"))) << qPrintable(reasons.last());
        const ChannelHealth away = rig.health(0);
        EXPECT_EQ(away.state, ChannelHealth::State::Reopening);
        EXPECT_TRUE(away.detail.contains(QLatin1String("opening it again"))) << qPrintable(away.detail);
        EXPECT_GE(away.framesReceived, live.framesReceived);
        // Away for a few attempts, so that the pause between them has grown (no grab gives -1).
        grabUntil(-1, std::chrono::seconds(2));
        EXPECT_EQ(rig.health(0).state, ChannelHealth::State::Reopening);
        EXPECT_TRUE(flowing(rig.health(1).state)) << qPrintable(ChannelHealth::word(rig.health(1).state));

        ASSERT_TRUE(server.start(port));
        // The longest pause is 8 s, then the start of a new session.
        ASSERT_EQ(grabUntil(0, std::chrono::seconds(15)), 0) << "round " << round << ": " << rig.said();
        const ChannelHealth back = rig.health(0);
        EXPECT_TRUE(flowing(back.state))
            << qPrintable(ChannelHealth::word(back.state)) << qPrintable(back.detail);
        EXPECT_GT(back.framesReceived, away.framesReceived);
        EXPECT_GT(rig.frame(0)->level(10, 10), 200);
    }
    const auto closing = Clock::now();
    rig.board.Close();
    EXPECT_LT(Clock::now() - closing, std::chrono::seconds(1));
}

INSTANTIATE_TEST_SUITE_P(Transports, RtspRecovery, ::testing::Values(Transport::Tcp, Transport::Udp),
    [](const ::testing::TestParamInfo<Transport>& row) {
        return row.param == Transport::Tcp ? std::string("Tcp") : std::string("Udp");
    });

// Two channels from one server: both frames of a pair are new ones.
TEST(RtspBoard, PairsTwoStreams)
{
    RtspTestServer server;
    ASSERT_TRUE(server.start());
    GstRig rig;
    const QByteArray source = rtspSource(server, Transport::Tcp);
    ASSERT_EQ(rig.open("[sources]\nchannel0=" + source + "\nchannel1=" + source + "\n", kTiming), 0)
        << rig.said();
    EXPECT_EQ(rig.boardType(), 7);
    for (int grab = 0; grab < 3; ++grab) {
        // Held, so that a new frame cannot be the old one again: both channels of the pair get one.
        const auto before = rig.frames();
        ASSERT_EQ(rig.grab(2, 0), 0) << "grab " << grab << ": " << rig.said();
        EXPECT_NE(rig.frame(0), before[0]);
        EXPECT_NE(rig.frame(1), before[1]);
        EXPECT_GT(rig.frame(0)->level(10, 10), 200);
    }
}

// Over TCP a server that goes away ends the stream: a live source's end is its loss, reopened,
// never a replay, even with loop=1; Close keeps its bound while the channel is being reopened.
TEST(RtspBoard, ServerLostOverTcpWithLoopIsALoss)
{
    RtspTestServer server;
    ASSERT_TRUE(server.start());
    const int port = server.port();
    GstRig rig;
    for (int round = 0; round < 3; ++round) {
        ASSERT_EQ(
            rig.open("[sources]\nchannel0=" + rtspSource(server, Transport::Tcp) + "\nloop=1\n", kTiming), 0)
            << "round " << round << ": " << rig.said();
        ASSERT_EQ(rig.grab(1, 0), 0) << rig.said();
        server.stop();
        int32_t code = 0;
        for (int grab = 0; grab < 5 && code == 0; ++grab)
            code = rig.grab(1, 0);
        EXPECT_EQ(code, GstError::SourceReopening)
            << "round " << round << ": " << qPrintable(rig.errorReason());
        const auto closing = Clock::now();
        rig.board.Close();
        EXPECT_LT(Clock::now() - closing, std::chrono::seconds(1)) << "round " << round;
        ASSERT_TRUE(server.start(port));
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
    const int32_t code = rig.open(sources, kTiming);
    const QString reason = rig.errorReason();
    EXPECT_EQ(code, GstError::SourceNotStarted) << qPrintable(reason);
    // Either channel may be the first to find the server missing; GStreamer's own words follow.
    EXPECT_TRUE(reason.contains(QLatin1String("did not start: "))) << qPrintable(reason);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(11));
}

} // namespace

// A server whose session stands but which sends nothing (its camera stopped): the channel is
// stale, and says rtspsrc's last step, so that the operator knows the stream is set up and the
// pictures are what is missing; grabs fail with the grab's own bound, and the first frame sent
// again is grabbed.
TEST(RtspBoard, StalledStreamIsStaleWithTheSessionsStep)
{
    RtspTestServer server;
    ASSERT_TRUE(server.start());
    GstRig rig;
    ASSERT_EQ(rig.open("[sources]\nchannel0=" + rtspSource(server, Transport::Udp) + "\n",
                  "grab_margin_us=200000\nstart_timeout_us=10000000\n"),
        0)
        << rig.said();
    ASSERT_EQ(rig.grab(1, 0), 0) << rig.said();
    server.stall(true);
    const auto end = Clock::now() + std::chrono::seconds(10);
    ChannelHealth stalled;
    while (Clock::now() < end && stalled.state != ChannelHealth::State::Stale) {
        EXPECT_NE(rig.grab(1, 0), GstError::SourceReopening) << rig.said();
        stalled = rig.health(0);
    }
    ASSERT_EQ(stalled.state, ChannelHealth::State::Stale) << qPrintable(stalled.detail);
    EXPECT_TRUE(stalled.detail.startsWith(QLatin1String("no frame for "))) << qPrintable(stalled.detail);
    EXPECT_TRUE(stalled.detail.endsWith(QLatin1String("(rtspsrc: Sent PLAY request)")))
        << qPrintable(stalled.detail);
    EXPECT_NE(rig.grab(1, 0), 0);

    server.stall(false);
    const auto back = Clock::now() + std::chrono::seconds(10);
    int32_t code = -1;
    while (Clock::now() < back && code != 0)
        code = rig.grab(1, 0);
    EXPECT_EQ(code, 0) << rig.said();
    EXPECT_TRUE(flowing(rig.health(0).state));
}
