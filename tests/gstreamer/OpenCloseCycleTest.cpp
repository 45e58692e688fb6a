// Opening and closing the board again and again, as an operator's reselections do, leaves the
// process as it was: the same descriptors and threads, and no memory that grows with the count.
#include "GstError.h"
#include "GstTestSupport.h"
#include "RtspTestServer.h"

#include <QDir>
#include <QThread>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

struct Held {
    qsizetype descriptors = 0;
    qsizetype threads = 0;
    int64_t residentBytes = 0;
};

Held held()
{
    const auto count = [](const char* folder) {
        return QDir(QLatin1String(folder))
            .entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System)
            .size();
    };
    Held now;
    now.descriptors = count("/proc/self/fd");
    now.threads = count("/proc/self/task");
    FILE* statm = std::fopen("/proc/self/statm", "r");
    long long size = 0;
    long long resident = 0;
    if (statm && std::fscanf(statm, "%lld %lld", &size, &resident) == 2)
        now.residentBytes = resident * sysconf(_SC_PAGESIZE);
    if (statm)
        std::fclose(statm);
    return now;
}

// What the process holds once the sockets and threads of the last cycle are gone: a closed
// connection's other end (the loopback server is in this process) and GStreamer's idle pool
// threads go a little after Close returns, so this waits, within a bound, until the counts are no
// more than `bound`'s.
// The counts once they stay the same for a moment: the baseline to compare with.
Held steady()
{
    Held last = held();
    for (int poll = 0; poll < 100; ++poll) {
        QThread::msleep(50);
        const Held now = held();
        if (now.descriptors == last.descriptors && now.threads == last.threads)
            return now;
        last = now;
    }
    return last;
}

Held settled(const Held& bound)
{
    Held now = held();
    for (int poll = 0; poll < 250 && (now.descriptors > bound.descriptors || now.threads > bound.threads);
         ++poll) {
        QThread::msleep(20);
        now = held();
    }
    return now;
}

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer keeps freed memory in quarantine, so resident memory says nothing there; its
// leak check at exit does the counting.
constexpr bool kResidentMeansLeaks = false;
#else
constexpr bool kResidentMeansLeaks = true;
#endif

// Opens, grabs every sourced channel and closes `cycles` times; what the process holds at the end
// is what it held after the first few cycles (GStreamer's own pools and plugins stay loaded).
void expectNothingKept(GstRig& rig, const QByteArray& sources, int cycles, int channels)
{
    const auto cycle = [&](int round) {
        ASSERT_EQ(rig.open(sources), 0) << "cycle " << round << ": " << rig.said();
        for (int32_t channel = 0; channel < channels; ++channel)
            ASSERT_EQ(rig.grab(1, channel), 0) << "cycle " << round << ": " << rig.said();
        rig.board.Close();
    };
    for (int round = 0; round < 5; ++round)
        cycle(round);
    const Held before = steady();
    for (int round = 0; round < cycles; ++round)
        cycle(round);
    const Held after = settled(before);
    EXPECT_LE(after.descriptors, before.descriptors);
    EXPECT_LE(after.threads, before.threads);
    // One cycle's pipeline and frames; a leak of one cycle's each time would be many times it.
    if (kResidentMeansLeaks) {
        EXPECT_LT(after.residentBytes - before.residentBytes, 24 << 20)
            << (after.residentBytes - before.residentBytes) / 1024 << " KiB more";
    }
}

TEST(OpenCloseCycles, FourTestSourcesKeepNothing)
{
    GstRig rig;
    expectNothingKept(rig,
        "[sources]\nchannel0=videotestsrc\nchannel1=videotestsrc pattern=ball\nchannel2=videotestsrc "
        "pattern=snow\nchannel3=videotestsrc ! video/x-raw,format=RGB\n",
        100, 4);
}

TEST(OpenCloseCycles, RtspSourceKeepsNothing)
{
    RtspTestServer server;
    ASSERT_TRUE(server.start());
    GstRig rig;
    expectNothingKept(rig,
        "[sources]\nchannel0=rtspsrc location=" + server.url().toUtf8()
            + " latency=0 protocols=tcp ! decodebin\n",
        50, 1);
}

// A source lost, then reselections as the operator makes them while the server is away and once
// it is back: each refused Open and each good one leaves nothing behind.
TEST(OpenCloseCycles, ReselectionsAfterAnRtspLossKeepNothing)
{
    RtspTestServer server;
    ASSERT_TRUE(server.start());
    const int port = server.port();
    const QByteArray sources = "[sources]\nchannel0=rtspsrc location=" + server.url().toUtf8()
        + " latency=0 protocols=tcp ! decodebin\n";
    GstRig rig;
    const auto lossAndBack = [&](int round) {
        ASSERT_EQ(rig.open(sources), 0) << "round " << round << ": " << rig.said();
        ASSERT_EQ(rig.grab(1, 0), 0) << rig.said();
        server.stop();
        int32_t code = 0;
        for (int grab = 0; grab < 5 && code == 0; ++grab)
            code = rig.grab(1, 0);
        EXPECT_EQ(code, GstError::SourceReopening) << qPrintable(rig.errorReason());
        EXPECT_EQ(rig.open(sources), GstError::SourceNotStarted) << "round " << round;
        ASSERT_TRUE(server.start(port));
        ASSERT_EQ(rig.open(sources), 0) << "round " << round << ": " << rig.said();
        rig.board.Close();
    };
    for (int round = 0; round < 3; ++round)
        lossAndBack(round);
    const Held before = steady();
    for (int round = 0; round < 20; ++round)
        lossAndBack(round);
    const Held after = settled(before);
    EXPECT_LE(after.descriptors, before.descriptors);
    EXPECT_LE(after.threads, before.threads);
}

// Out of file descriptors, a reselection fails with its code and says why in words, instead of
// GLib ending the program; with descriptors back, the next one opens.
TEST(OpenCloseCycles, NoDescriptorsLeftFailsOpenWithItsReason)
{
    GstRig rig;
    const QByteArray sources = "[sources]\nchannel0=videotestsrc\nchannel1=videotestsrc\n";
    ASSERT_EQ(rig.open(sources), 0) << rig.said();
    rig.board.Close();
    rlimit limit {};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &limit), 0);
    rlimit tight = limit;
    tight.rlim_cur = static_cast<rlim_t>(held().descriptors + 8);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &tight), 0);
    const int32_t code = rig.open(sources);
    const QString reason = rig.errorReason();
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &limit), 0);
    EXPECT_EQ(code, GstError::SourceNotStarted) << qPrintable(reason);
    EXPECT_TRUE(reason.contains(QLatin1String("file descriptors left"))) << qPrintable(reason);
    EXPECT_EQ(rig.open(sources), 0) << rig.said();
}

} // namespace
