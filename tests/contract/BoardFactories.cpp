#include "BoardError.h"
#include "BoardFactory.h"
#include "CameraBackend.h"
#include "CameraError.h"
#include "CameraTestSupport.h"
#include "ConfigError.h"
#include "ConfiguredBoard.h"
#include "GstBoardBackend.h"
#include "GstError.h"
#include "SimulatedBackend.h"
#include "SimulatedError.h"
#include "SimulatedRig.h"

#include <mutex>
#ifdef LUMO_CONTRACT_GSTREAMER
#include "RtspTestServer.h"
#endif

namespace {

// The simulated backend on the jumping clock, so that its frame timing never sleeps; the clock is
// a base so that it is built before the backend that uses it.
class SimulatedOnJumpingClock : private JumpingClockHolder, public SimulatedBackend {
public:
    SimulatedOnJumpingClock()
        : SimulatedBackend(clock)
    {
    }
};

BoardFactory::File simulatedFile(const char* board, QSize size, const char* more = "")
{
    QByteArray text = "[board]\nbackend=simulated\n";
    text += QByteArray(board) + "\nwidth=" + QByteArray::number(size.width())
        + "\nheight=" + QByteArray::number(size.height()) + "\n" + more;
    return { text, size };
}

// The simulated board's own fault: its sources are lost for three grabs after the second, as
// the file says; losing and restoring is the grabs' count.
class SimulatedOutage : public SourceOutage {
public:
    QByteArray file() override
    {
        return simulatedFile("type=6", { 8, 6 },
            "[timing]\nframe_period_us=0\n[faults]\nsource_lost_after=2\nsource_lost_for=3\n")
            .text;
    }
    void lose() override { }
    void restore() override { }
};

[[maybe_unused]] BoardFactory simulated()
{
    BoardFactory factory;
    factory.name = "Simulated";
    factory.word = "simulated";
    factory.makeBackend = [] { return std::make_unique<SimulatedOnJumpingClock>(); };
    const char* period0 = "[timing]\nframe_period_us=0\n";
    factory.fourChannels = simulatedFile("type=6", { 24, 10 }, period0);
    factory.twoChannels = simulatedFile("type=7", { 13, 7 }, period0);
    factory.refused = simulatedFile("type=6", { 0, 10 }).text;
    factory.refusedCode = ConfigError::OutOfRange;
    factory.sequenceFiles = {
        simulatedFile("type=6", { 5, 5 }, "[faults]\ngrab_error_every=3\nfail_operation=SetOffset\n"),
        simulatedFile("type=7", { 9, 3 },
            "[timing]\nframe_period_us=1000\ntrigger_period_us=3000\ntrigger_timeout_us=2000\n"),
        { "[board]\nbackend=simulated\n[faults]\nopen_error=5\n", {} },
        { "[board]\nbackend=simulated\nwidth=x\n", {} },
        // The sample's recorded series, three sets of 8 x 8, ending after the last.
        { "[board]\nbackend=simulated\n[replay]\nseries=" + qgetenv("LUMO_SOURCE_DIR")
                + "/samples/series/demo.jsonl\nat_end=stop\n",
            { 8, 8 } },
    };
    factory.codes = { BoardError::TriggerTimeout, SimulatedError::InjectedGrab, ConfigError::BadValue, 5,
        SimulatedError::SeriesEnded };
    factory.sequences = 20;
    factory.outage = [] { return std::make_unique<SimulatedOutage>(); };
    factory.lostCode = SimulatedError::SourceLost;
    return factory;
}

// Aravis' in-process fake camera A, unplugged as its control is lost (the device's own signal) and
// no longer found until it is plugged in again.
class CameraOutage : public SourceOutage {
public:
    CameraOutage()
        : m_plug(std::make_shared<Plug>())
    {
    }
    ~CameraOutage() override
    {
        for (ArvDevice* device : m_plug->devices)
            g_object_unref(device);
    }
    std::unique_ptr<BoardBackend> backend() override { return std::make_unique<CameraBackend>(opener()); }
    QByteArray file() override
    {
        return cameraIni({ "fake:A" }, "[timing]\ngrab_margin_us=1000000\ntrigger_timeout_us=50000\n");
    }
    void lose() override
    {
        std::lock_guard lock(m_plug->mutex);
        m_plug->plugged = false;
        for (ArvDevice* device : m_plug->devices)
            g_signal_emit_by_name(device, "control-lost");
    }
    void restore() override
    {
        std::lock_guard lock(m_plug->mutex);
        m_plug->plugged = true;
    }

private:
    struct Plug {
        std::mutex mutex;
        bool plugged = true;
        std::vector<ArvDevice*> devices;
    };

    // Opens in-process fakes while plugged in, and keeps each device to lose its control later.
    GenICamCamera::Opener opener() const
    {
        return [plug = m_plug, opener = inProcessOpener()](const QString& id, QString& reason) -> ArvCamera* {
            std::lock_guard lock(plug->mutex);
            if (!plug->plugged) {
                reason = QStringLiteral("unplugged");
                return nullptr;
            }
            ArvCamera* camera = opener(id, reason);
            if (camera)
                plug->devices.push_back(ARV_DEVICE(g_object_ref(arv_camera_get_device(camera))));
            return camera;
        };
    }

    std::shared_ptr<Plug> m_plug;
};

// Four and two of Aravis' in-process fake cameras, with time bounds that a loaded machine meets.
[[maybe_unused]] BoardFactory cameras()
{
    const QByteArray timing = "[timing]\ngrab_margin_us=1000000\ntrigger_timeout_us=50000\n";
    const QSize fakeSize(512, 512);
    BoardFactory factory;
    factory.name = "Cameras";
    factory.word = "aravis";
    factory.makeBackend = [] { return std::make_unique<CameraBackend>(inProcessOpener()); };
    factory.fourChannels = { cameraIni({ "fake:A", "fake:B", "fake:C", "fake:D" }, timing), fakeSize };
    factory.twoChannels = { cameraIni({ "fake:A", "fake:B" }, timing), fakeSize };
    factory.refused = cameraIni({ "fake:A", "nowhere" });
    factory.refusedCode = CameraError::CameraNotFound;
    factory.sequenceFiles = { { "[board\nbackend=aravis\n", {} } };
    factory.codes = { ConfigError::ConfigSyntax, BoardError::TriggerTimeout, CameraError::FrameTimeout,
        CameraError::CameraLost, CameraError::BadFrame, CameraError::SettingRefused };
    // A camera's grab takes a frame's real time, and the external trigger mode its timeout.
    factory.sequences = 3;
    factory.sequenceSteps = 150;
    factory.outage = [] { return std::make_unique<CameraOutage>(); };
    factory.lostCode = CameraError::CameraLost;
    return factory;
}

#ifdef LUMO_CONTRACT_GSTREAMER
// A stream from the loopback RTSP server of the test's own process, over TCP, switched off and on
// again on its port.
class RtspOutage : public SourceOutage {
public:
    RtspOutage() { m_started = m_server.start(); }
    QByteArray file() override
    {
        EXPECT_TRUE(m_started) << "the loopback RTSP server did not start";
        return "[board]\nbackend=gstreamer\nwidth=64\nheight=48\n[timing]\ngrab_margin_us=1000000\n[sources]"
               "\n"
               "channel0=rtspsrc location="
            + m_server.url().toUtf8() + " latency=0 protocols=tcp ! decodebin\n";
    }
    void lose() override
    {
        m_port = m_server.port();
        m_server.stop();
    }
    void restore() override { EXPECT_TRUE(m_server.start(m_port)); }

private:
    RtspTestServer m_server;
    bool m_started = false;
    int m_port = 0;
};
#endif

// GStreamer test sources, fast enough that a grab waits little for its next frame. Each
// executable of the suite uses some of these factories (LUMO_CONTRACT_GSTREAMER).
[[maybe_unused]] BoardFactory gstreamer()
{
    const auto file = [](int channels, QSize size) {
        QByteArray text = "[board]\nbackend=gstreamer\nwidth=" + QByteArray::number(size.width())
            + "\nheight=" + QByteArray::number(size.height()) + "\n[sources]\n";
        for (int channel = 0; channel < channels; ++channel)
            text += "channel" + QByteArray::number(channel)
                + "=videotestsrc pattern=" + QByteArray::number(channel) + " ! video/x-raw,framerate=200/1\n";
        return BoardFactory::File { text + "[timing]\ngrab_margin_us=2000000\n", size };
    };
    BoardFactory factory;
    factory.name = "GStreamer";
    factory.word = "gstreamer";
    factory.makeBackend = [] { return std::make_unique<GstBoardBackend>(); };
    factory.fourChannels = file(4, { 24, 10 });
    factory.twoChannels = file(2, { 13, 7 });
    factory.refused
        = "[board]\nbackend=gstreamer\n[sources]\nchannel0=videotestsrc ! filesink location=/dev/null\n";
    factory.refusedCode = GstError::ElementRefused;
    factory.sequenceFiles = { { "[board]\nbackend=gstreamer\n[sources]\nchannel0=nosuchsrc\n", {} },
        { "[board]\nbackend=gstreamer\nwidth=x\n", {} } };
    factory.codes
        = { ConfigError::BadValue, GstError::ElementMissing, GstError::ExternalTrigger, GstError::NoFrame };
    // Every Open starts a pipeline and every grab waits for a frame.
    factory.sequences = 3;
    factory.sequenceSteps = 150;
#ifdef LUMO_CONTRACT_GSTREAMER
    factory.outage = [] { return std::make_unique<RtspOutage>(); };
    factory.lostCode = GstError::SourceReopening;
    // The server back, the pause before the next attempt is at most 8 s.
    factory.outageBound = std::chrono::milliseconds(15000);
#endif
    return factory;
}

std::vector<BoardFactory> makeFactories()
{
#ifdef LUMO_CONTRACT_GSTREAMER
    // contract_gstreamer_tests: the GStreamer backend alone (tests/contract/CMakeLists.txt).
    return { gstreamer() };
#else
    return { simulated(), cameras() };
#endif
}

} // namespace

const std::vector<BoardFactory>& boardFactories()
{
    static const std::vector<BoardFactory> factories = makeFactories();
    return factories;
}

std::vector<BoardUnderTest> everyBoard()
{
    std::vector<BoardUnderTest> boards;
    for (const BoardFactory& factory : boardFactories()) {
        boards.push_back({ &factory, factory.name,
            [&factory] { return std::make_unique<BoardFrontEnd>(factory.makeBackend()); } });
        boards.push_back({ &factory, std::string("Configured") + factory.name, [] {
                              BackendTable table;
                              for (const BoardFactory& row : boardFactories())
                                  table.push_back({ QLatin1String(row.word), row.makeBackend });
                              return std::make_unique<ConfiguredBoard>(std::move(table));
                          } });
    }
    return boards;
}
