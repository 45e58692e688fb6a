// Arbitrary bytes as a board's .ini file, through the whole configuration path: the reader, the
// backend choice, the camera and GStreamer boards' parsers and the GStreamer board's checks of
// every description (the pipeline is built, never started: no camera or source is opened), and
// the simulated board's parser and Open, then bind, grab in every trigger mode, close. Every input must end
// in an error code with a one-line reason or a working board; the sanitizers and libFuzzer's timeout and
// memory limits catch the rest.
#include "BackendChoice.h"
#include "CameraConfigParser.h"
#include "ComponentError.h"
#include "ElementWalk.h"
#include "GstConfigParser.h"
#include "GstRuntime.h"
#include "ImageBuffer.h"
#include "IniFileReader.h"
#include "JumpingClock.h"
#include "SimulatedBoard.h"
#include "SourcePipeline.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>

namespace {

struct Workspace {
    QCoreApplication* app = nullptr;
    QTemporaryDir* dir = nullptr;
    QString iniPath;
};

Workspace& workspace()
{
    static Workspace space;
    return space;
}

// Registered after Qt's own globals exist, so it runs before they are torn down at exit.
void removeWorkspace()
{
    Workspace& space = workspace();
    delete space.dir;
    space.dir = nullptr;
    delete space.app;
    space.app = nullptr;
}

// Calls that the file asks to fail throw; that is an answer, not a fault.
template <typename Call> void tolerate(Call&& call)
{
    try {
        call();
    } catch (const ComponentError&) {
    }
}

// A description that passes the board's checks holds no element that writes or sends: no sink
// but the board's own, no encoder, muxer or payloader. The checks are an allow-list; this is
// what they must never let through, judged by the elements' classes alone.
void checkBuiltPipeline(GstElement* pipeline)
{
    forEachElement(pipeline, [](GstElement* element) {
        GstElementFactory* factory = gst_element_get_factory(element);
        const char* klass
            = factory ? gst_element_factory_get_metadata(factory, GST_ELEMENT_METADATA_KLASS) : "";
        const QString name = factory ? QString::fromUtf8(GST_OBJECT_NAME(factory)) : QString();
        const QString kind = QString::fromUtf8(klass ? klass : "");
        const bool ours = name == QLatin1String("appsink")
            && QString::fromUtf8(GST_OBJECT_NAME(element)) == QLatin1String("sink");
        if ((kind.contains(QLatin1String("Sink")) && !ours) || kind.contains(QLatin1String("Encoder"))
            || kind.contains(QLatin1String("Muxer")) || kind.contains(QLatin1String("Payloader"))
            || name == QLatin1String("tee") || name == QLatin1String("identity"))
            std::abort();
    });
}

// A refusal always says why, in one line; a good file says nothing.
void checkReason(int32_t code, const QString& reason)
{
    if ((code == 0) != reason.isEmpty() || reason.contains(QLatin1Char('\n')))
        std::abort();
}

void chooseAndParse(const QString& path)
{
    const IniFile file = IniFileReader::read(path);
    if (file.entries().size() > IniFileReader::kMaxEntries)
        std::abort();
    static const BackendTable table = standardBackends();
    size_t row = 0;
    const Outcome choice = BackendChoice::choose(file, table, row);
    checkReason(choice.code, choice.reason);
    CameraConfig cameraConfig;
    const Outcome cameras = CameraConfigParser::parse(file, cameraConfig);
    checkReason(cameras.code, cameras.reason);
    // The GStreamer board's parser: a good file is a board within the limits with a source (its
    // pipeline is not started: a description may name any device or file).
    GstConfig c;
    const Outcome sources = GstConfigParser::parse(file, c);
    checkReason(sources.code, sources.reason);
    if (sources.code == 0) {
        // Each description is parsed and checked as Open would, and nothing is started.
        QString why;
        if (GstRuntime::ensure(why)) {
            SourcePipeline pipeline(c);
            const Outcome built = pipeline.build();
            checkReason(built.code, built.reason);
            if (built.code == 0)
                pipeline.forEachBuilt(checkBuiltPipeline);
        }
        const bool anySource
            = std::any_of(c.sources.begin(), c.sources.end(), [](const QString& s) { return !s.isEmpty(); });
        if (!anySource || c.width < 1 || c.height < 1
            || int64_t { c.width } * c.height * c.channelCount() > 64 * 1024 * 1024)
            std::abort();
    }
}

// The longest a grab may wait on the real clock: the longest trigger timeout and exposure.
constexpr int64_t kLongestGrabUs = 5'000'000 + 1'000'000;

void exercise(SimulatedBoard& board, JumpingClock& clock, std::array<ImageBuffer, 4>& images)
{
    // An open either fails with a code and leaves the board closed, or succeeds and leaves it open.
    int32_t code = 0;
    bool codeRead = false;
    tolerate([&] {
        board.GetErrorCode(code);
        codeRead = true;
    });
    if (codeRead && (code == 0) != (board.state() != SimulatedBoard::State::Closed))
        std::abort();
    int32_t type = 0;
    tolerate([&] { board.GetBoardType(type); });
    for (int32_t i = 0; i < 4; ++i) {
        int32_t channel = i;
        tolerate([&] { board.SetupImage(channel, images[static_cast<size_t>(i)]); });
        tolerate([&] { board.AttachImage(channel, images[static_cast<size_t>(i)]); });
    }
    for (int32_t trigger = 0; trigger < 3; ++trigger) {
        tolerate([&] { board.SetTriggerMode(trigger); });
        tolerate([&] { board.SetImageType(2); });
        tolerate([&] { board.SetChannelMode(trigger == 1 ? 2 : 1); });
        tolerate([&] { board.SelectChannel(trigger == 1 ? 2 : trigger); });
        const int64_t before = clock.nowUs();
        tolerate([&] { board.Grab(); });
        // On the real clock this grab would have frozen the window for longer than any file allows.
        if (clock.nowUs() - before > kLongestGrabUs)
            std::abort();
        tolerate([&] { board.GetErrorCode(code); });
    }
    tolerate([&] { board.Close(); });
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt's warnings about the fuzzer's names (a NUL byte in a path) would drown its own output.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    Workspace& space = workspace();
    space.app = new QCoreApplication(*argc, *argv);
    space.dir = new QTemporaryDir();
    if (!space.dir->isValid())
        std::abort();
    std::atexit(removeWorkspace);
    // The seeds' replay paths (images/...) resolve to the samples' images.
    QFile::link(QStringLiteral(LUMO_SAMPLES_DIR "/images"), space.dir->filePath(QStringLiteral("images")));
    space.iniPath = space.dir->filePath(QStringLiteral("board.ini"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Workspace& space = workspace();
    {
        QFile file(space.iniPath);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    chooseAndParse(space.iniPath);
    JumpingClock clock;
    std::array<ImageBuffer, 4> images;
    SimulatedBoard board(clock);
    board.setReasonSink([](const QString&) {});
    board.ConfFilePath(space.iniPath);
    tolerate([&] { board.Open(); });
    exercise(board, clock, images);
    return 0;
}
