// Descriptions that would make the program write a file, send data out, listen on every
// interface, or hold Open and the process's memory without a bound. Each is refused at Open with
// 133 and a reason naming the element and the line, and leaves nothing behind: no file written,
// no socket, thread or file descriptor more than before.
#include "GstError.h"
#include "GstTestSupport.h"

#include <QDir>
#include <QFile>
#include <chrono>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// Listens on every interface at the port (0: any) and gives the port bound, or 0 when it is held.
quint16 listenAndClose(quint16 port)
{
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    socklen_t length = sizeof address;
    quint16 bound = 0;
    if (bind(socket, reinterpret_cast<sockaddr*>(&address), length) == 0 && listen(socket, 1) == 0
        && getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        bound = ntohs(address.sin_port);
    close(socket);
    return bound;
}

qsizetype entriesOf(const char* folder)
{
    return QDir(QLatin1String(folder))
        .entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System)
        .size();
}

// The entries of the folder once they are at most limit, or after the bound: a refused board's
// pipeline is let go in the background, which on a loaded machine can outlast the Open by a
// moment; a leak never ends.
qsizetype entriesSettledTo(const char* folder, qsizetype limit)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    qsizetype now = entriesOf(folder);
    while (now > limit && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        now = entriesOf(folder);
    }
    return now;
}

struct Hostile {
    const char* name;
    // %1 is the test's folder; %2 a free TCP port.
    const char* description;
    const char* reasonHolds;
};

class HostileDescriptions : public ::testing::TestWithParam<Hostile> {
protected:
    void SetUp() override
    {
        // What the board starts once (GStreamer's own threads and pools) is there before counting.
        ASSERT_EQ(rig.open("[sources]\nchannel0=videotestsrc\n"), 0) << rig.said();
        rig.board.Close();
        QFile kept(rig.folder.path(QStringLiteral("kept.bin")));
        ASSERT_TRUE(kept.open(QIODevice::WriteOnly) && kept.write("kept") == 4);
        kept.close();
        ASSERT_EQ(mkfifo(rig.folder.path(QStringLiteral("fifo")).toLocal8Bit().constData(), 0600), 0);
        ASSERT_TRUE(QDir(rig.folder.path({})).mkdir(QStringLiteral("folder")));
        port = listenAndClose(0);
        ASSERT_NE(port, 0);
    }

    GstRig rig;
    quint16 port = 0;
};

// The folder holds only what SetUp made (and the rig's .ini files); the file that was there is
// as it was; the port is free; no thread or descriptor was left.
TEST_P(HostileDescriptions, AreRefusedAndLeaveNothing)
{
    const Hostile& c = GetParam();
    const QStringList before
        = QDir(rig.folder.path({})).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System);
    const QByteArray file = "[sources]\nchannel0=videotestsrc\n\nchannel2="
        + QString::fromUtf8(c.description)
              .replace(QLatin1String("%1"), rig.folder.path({}))
              .replace(QLatin1String("%2"), QString::number(port))
              .toUtf8()
        + "\n";
    // The first refusal may load the elements' plugins, which stay; the second must cost nothing.
    rig.open(file);
    const qsizetype threads = entriesOf("/proc/self/task");
    const qsizetype descriptors = entriesOf("/proc/self/fd");
    const int32_t code = rig.open(file);
    const QString reason = rig.errorReason();
    // Fewer is no leak: GStreamer's idle pool threads end in their own time.
    EXPECT_LE(entriesSettledTo("/proc/self/task", threads), threads);
    EXPECT_LE(entriesSettledTo("/proc/self/fd", descriptors), descriptors);
    EXPECT_EQ(code, GstError::ElementRefused) << qPrintable(reason);
    EXPECT_TRUE(reason.contains(QLatin1String(c.reasonHolds))) << qPrintable(reason);
    EXPECT_TRUE(reason.contains(QLatin1String("line 11: channel 2"))) << qPrintable(reason);

    QStringList after
        = QDir(rig.folder.path({})).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System);
    after.removeAll(QStringLiteral("board2.ini"));
    after.removeAll(QStringLiteral("board3.ini"));
    EXPECT_EQ(after, before);
    QFile kept(rig.folder.path(QStringLiteral("kept.bin")));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("kept"));
    EXPECT_EQ(listenAndClose(port), port) << "port " << port << " is held";
}

QByteArray repeated(const char* element, int count)
{
    QByteArray text = "videotestsrc";
    for (int i = 0; i < count; ++i)
        text += QByteArray(" ! ") + element;
    return text;
}

const QByteArray kManyIdentities = repeated("identity", 2000);
const QByteArray kManyConverters = "videotestsrc ! bin.( " + repeated("videoconvert", 20).mid(15)
    + " ) ! bin.( " + repeated("videoconvert", 20).mid(15) + " )";
const QByteArray kManyQueues = repeated("queue", 5);
const QByteArray kManyLinks = repeated("videoconvert", 40);

INSTANTIATE_TEST_SUITE_P(Table, HostileDescriptions,
    ::testing::Values(
        // Data sent out, by a sink or by an element of another class.
        Hostile { "upload_a_file",
            "videotestsrc filesrc location=/etc/hostname ! souphttpclientsink location=http://127.0.0.1:%2/",
            "souphttpclientsink" },
        Hostile { "file_sink", "videotestsrc ! filesink location=%1/written", "filesink" },
        Hostile { "sink_in_a_bin", "videotestsrc ! bin.( queue ! fakesink )", "fakesink" },
        Hostile { "tee", "videotestsrc ! tee", "tee" },
        Hostile { "payloader", "videotestsrc ! rtpvrawpay", "rtpvrawpay" },
        // Files written by encoders and muxers.
        Hostile { "encoder_cache_file",
            "videotestsrc ! theoraenc multipass-cache-file=%1/kept.bin ! theoradec", "theoraenc" },
        Hostile { "muxer_recovery_file",
            "videotestsrc ! jpegenc ! qtmux moov-recovery-file=%1/moov ! qtdemux ! jpegdec", "jpegenc" },
        Hostile { "muxer", "videotestsrc ! matroskamux ! matroskademux", "matroskamux" },
        Hostile { "queue_temp_file", "videotestsrc ! queue2 temp-template=%1/tempXXXXXX temp-remove=false",
            "queue2" },
        Hostile { "download_buffer", "videotestsrc ! downloadbuffer temp-template=%1/tempXXXXXX",
            "downloadbuffer" },
        // Text or settings an allowed element takes beyond reading its source.
        Hostile { "http_method", "souphttpsrc location=http://127.0.0.1:%2/ method=POST ! jpegdec",
            "souphttpsrc method=" },
        Hostile { "camera_features", "aravissrc features=UserSetSave", "aravissrc features=" },
        Hostile { "rtsp_back_channel", "rtspsrc location=rtsp://127.0.0.1:%2/ backchannel=onvif ! decodebin",
            "backchannel" },
        Hostile { "huge_reads", "filesrc location=%1/kept.bin blocksize=4000000000 ! pngdec", "blocksize" },
        Hostile { "dump_to_output", "videotestsrc ! identity dump=true", "identity" },
        // Listening on every interface.
        Hostile { "tcp_every_interface", "tcpserversrc host=0.0.0.0 port=%2 ! jpegdec", "host=0.0.0.0" },
        Hostile {
            "udp_by_default", "udpsrc port=%2 ! rtpjitterbuffer ! rtpvrawdepay", "udpsrc address=0.0.0.0" },
        Hostile {
            "udp_ipv6_any", "udpsrc address=:: port=%2 ! rtpjitterbuffer ! rtpvrawdepay", "address=::" },
        // Files that hold Open or feed without end, and patterns handed to printf.
        Hostile { "fifo", "filesrc location=%1/fifo ! pngdec", "not a regular file" },
        Hostile { "folder", "filesrc location=%1/folder ! pngdec", "not a regular file" },
        Hostile { "endless_device", "multifilesrc location=/dev/zero ! pngdec", "not a regular file" },
        Hostile { "printf_pattern", "multifilesrc location=%1/%s%s%n.png ! pngdec", "at most one number" },
        Hostile { "not_a_capture_device", "v4l2src device=%1/fifo", "not a character device" },
        // Sizes past the board's bounds.
        Hostile { "huge_caps", "videotestsrc ! video/x-raw,width=30000,height=30000", "width=30000" },
        Hostile { "a_long_text", kManyIdentities.constData(), "(at most 4096)" },
        Hostile { "many_links", kManyLinks.constData(), "links 41 elements (at most 32)" },
        Hostile { "many_elements_in_bins", kManyConverters.constData(), "elements (at most 32)" },
        Hostile { "many_queues", kManyQueues.constData(), "queues (at most 4" }),
    [](const ::testing::TestParamInfo<Hostile>& row) { return std::string(row.param.name); });

// What the rule lets through: the sources and steps a station uses, each parsed and checked.
TEST(AllowedDescriptions, OpenOrFailOnlyForWantOfTheirSource)
{
    GstRig rig;
    struct Case {
        const char* description;
        int32_t code;
    };
    const Case cases[] = {
        { "videotestsrc is-live=true ! videoconvert ! videoscale ! videocrop left=2 ! videoflip "
          "method=clockwise ! videorate ! deinterlace ! queue",
            0 },
        { "videotestsrc ! video/x-raw,width=320,height=240 ! queue max-size-buffers=0 max-size-bytes=0 "
          "max-size-time=0",
            0 },
        // Loopback and one interface's address may listen; nothing comes, so the start waits out.
        { "udpsrc address=127.0.0.1 port=0 "
          "caps=application/"
          "x-rtp,media=video,encoding-name=RAW,sampling=YCbCr-4:2:0,depth=(string)8,width=(string)64,height=("
          "string)48,clock-rate=90000 ! rtpjitterbuffer ! rtpvrawdepay",
            GstError::SourceNotStarted },
        { "tcpserversrc host=127.0.0.1 port=0 ! jpegdec", GstError::SourceNotStarted },
        { "filesrc location=missing.png ! pngdec", GstError::SourceNotStarted },
    };
    for (const Case& c : cases) {
        const QByteArray file = QByteArray("[sources]\nchannel0=") + c.description + "\n";
        // Those that cannot start wait out a short timeout; the others start as any would.
        EXPECT_EQ(c.code == 0 ? rig.open(file) : rig.open(file, "start_timeout_us=300000\n"), c.code)
            << c.description << ": " << qPrintable(rig.errorReason());
    }
}

} // namespace
