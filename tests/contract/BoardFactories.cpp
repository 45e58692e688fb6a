#include "BoardError.h"
#include "BoardFactory.h"
#include "BoardTestSupport.h"
#include "CameraBoard.h"
#include "CameraError.h"
#include "CameraTestSupport.h"
#include "ChoiceError.h"
#include "ConfigError.h"
#include "ConfiguredBoard.h"
#include "GstBoard.h"
#include "GstError.h"
#include "SimulatedBoard.h"
#include "SimulatedError.h"

namespace {

// The simulated board on the jumping clock, so that its frame timing never sleeps; the clock is
// a base so that it is built before the board that uses it.
struct JumpingClockHolder {
    JumpingClock clock;
};
class SimulatedOnJumpingClock : private JumpingClockHolder, public SimulatedBoard {
public:
    SimulatedOnJumpingClock()
        : SimulatedBoard(clock)
    {
    }
};

// backend is "" for the simulated board's own files, or "simulated" for ConfiguredBoard's.
BoardFactory::File simulatedFile(const char* backend, const char* board, QSize size, const char* more = "")
{
    QByteArray text = "[board]\n";
    if (*backend)
        text += QByteArray("backend=") + backend + "\n";
    text += QByteArray(board) + "\nwidth=" + QByteArray::number(size.width())
        + "\nheight=" + QByteArray::number(size.height()) + "\n" + more;
    return { text, size };
}

[[maybe_unused]] BoardFactory simulated(
    const char* name, const char* backend, std::function<std::unique_ptr<BoardFrontEnd>()> make)
{
    BoardFactory factory;
    factory.name = name;
    factory.make = std::move(make);
    const char* period0 = "[timing]\nframe_period_us=0\n";
    factory.fourChannels = simulatedFile(backend, "type=6", { 24, 10 }, period0);
    factory.twoChannels = simulatedFile(backend, "type=7", { 13, 7 }, period0);
    factory.refused = simulatedFile(backend, "type=6", { 0, 10 }).text;
    factory.refusedCode = ConfigError::OutOfRange;
    factory.sequenceFiles = {
        simulatedFile(
            backend, "type=6", { 5, 5 }, "[faults]\ngrab_error_every=3\nfail_operation=SetOffset\n"),
        { "[faults]\nopen_error=5\n", {} },
        { "[board]\nwidth=x\n", {} },
    };
    factory.codes = { BoardError::TriggerTimeout, SimulatedError::InjectedGrab, ConfigError::BadValue, 5 };
    return factory;
}

// Four and two of Aravis' in-process fake cameras, with time bounds that a loaded machine meets.
[[maybe_unused]] BoardFactory cameras(const char* name, std::function<std::unique_ptr<BoardFrontEnd>()> make)
{
    const QByteArray timing = "[timing]\ngrab_margin_us=1000000\ntrigger_timeout_us=50000\n";
    const QSize fakeSize(512, 512);
    BoardFactory factory;
    factory.name = name;
    factory.make = std::move(make);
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
[[maybe_unused]] BoardFactory gstreamer(
    const char* name, std::function<std::unique_ptr<BoardFrontEnd>()> make)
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
    factory.name = name;
    factory.make = std::move(make);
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
    std::vector<BoardFactory> factories;
#ifdef LUMO_CONTRACT_GSTREAMER
    // contract_gstreamer_tests: the GStreamer boards alone (tests/contract/CMakeLists.txt).
    factories.push_back(gstreamer("GStreamer", [] { return std::make_unique<GstBoard>(); }));
    factories.push_back(gstreamer(
        "ConfiguredGStreamer", [] { return std::make_unique<ConfiguredBoard>(inProcessOpener()); }));
    return factories;
#else
    factories.push_back(
        simulated("Simulated", "", [] { return std::make_unique<SimulatedOnJumpingClock>(); }));
    factories.back().sequences = 30;
    factories.back().sequenceFiles.push_back(simulatedFile("", "type=7", { 9, 3 },
        "[timing]\nframe_period_us=1000\ntrigger_period_us=3000\ntrigger_timeout_us=2000\n"));
    factories.push_back(cameras("Cameras", [] { return std::make_unique<CameraBoard>(inProcessOpener()); }));
    // ConfiguredBoard builds its simulated board on the real clock: its files never wait.
    factories.push_back(simulated("ConfiguredSimulated", "simulated",
        [] { return std::make_unique<ConfiguredBoard>(inProcessOpener()); }));
    factories.back().refused = "[board]\nbackend=gige\n";
    factories.back().refusedCode = ChoiceError::UnknownBackend;
    factories.back().sequences = 8;
    factories.push_back(
        cameras("ConfiguredCameras", [] { return std::make_unique<ConfiguredBoard>(inProcessOpener()); }));
    return factories;
#endif
}

} // namespace

const std::vector<BoardFactory>& boardFactories()
{
    static const std::vector<BoardFactory> factories = makeFactories();
    return factories;
}
