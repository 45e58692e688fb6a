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
    };
    factory.codes = { BoardError::TriggerTimeout, SimulatedError::InjectedGrab, ConfigError::BadValue, 5 };
    factory.sequences = 20;
    return factory;
}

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
    return factory;
}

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
