// Grabs of four GStreamer test-source channels (the pairs 0-1 and 2-3) through the board front
// end, timed as the CPU time of the whole process, streaming threads included, against the same
// sources through the same conversion into fakesink: what the board adds to what the sources and
// the conversion cost anyway, and whether it keeps up with them. BM_GstGrab also counts the
// calling thread's share (caller_us), what a grab takes from the window.
#include "BenchArguments.h"
#include "GstBoard.h"
#include "ImageBuffer.h"

#include <QFile>
#include <QTemporaryDir>
#include <array>
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <gst/gst.h>
#include <mutex>
#include <sys/resource.h>

namespace {

using Clock = std::chrono::steady_clock;

double threadSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// User and system time of every thread of the process, GStreamer's included.
double processSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// A live test source of the given size in I420, the format most cameras and decoders give.
QByteArray liveSource(int width, int height)
{
    return "videotestsrc is-live=true ! video/x-raw,format=I420,width=" + QByteArray::number(width)
        + ",height=" + QByteArray::number(height);
}

// The GStreamer board opened on four channels of one source description at the given size,
// the four images bound and the pairs 0-1 and 2-3 to grab (the most one Grab captures is a pair).
class FourChannelBoard {
public:
    FourChannelBoard(int width, int height, const QByteArray& source)
    {
        QByteArray text = "[board]\nbackend=gstreamer\nwidth=" + QByteArray::number(width)
            + "\nheight=" + QByteArray::number(height) + "\n[sources]\n";
        for (int channel = 0; channel < 4; ++channel)
            text += "channel" + QByteArray::number(channel) + "=" + source + "\n";
        const QString path = m_folder.filePath(QStringLiteral("board.ini"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size()) {
            m_problem = "cannot write the configuration";
            return;
        }
        file.close();
        // Not logged: a failure ends the run with the board's last reason.
        board.setReasonSink([](const QString&) {});
        board.ConfFilePath(path);
        board.Open();
        if (code() != 0) {
            m_problem = board.lastReason().toStdString();
            return;
        }
        for (int32_t channel = 0; channel < 4; ++channel) {
            board.SetupImage(channel, images[static_cast<size_t>(channel)]);
            board.AttachImage(channel, images[static_cast<size_t>(channel)]);
        }
        board.SetChannelMode(2);
    }
    FourChannelBoard(const FourChannelBoard&) = delete;
    FourChannelBoard& operator=(const FourChannelBoard&) = delete;
    ~FourChannelBoard() { board.Close(); }

    // Empty once the board is open.
    const std::string& problem() const { return m_problem; }
    // Grabs the pair 0-1, then the pair 2-3; false (and the board's reason in problem()) when a
    // grab failed.
    bool grabAll()
    {
        for (int32_t pair : { 0, 2 }) {
            board.SelectChannel(pair);
            board.Grab();
            if (code() != 0) {
                m_problem = board.lastReason().toStdString();
                return false;
            }
        }
        benchmark::DoNotOptimize(images[3].frame().get());
        return true;
    }

private:
    int32_t code()
    {
        int32_t code = 0;
        board.GetErrorCode(code);
        return code;
    }

    QTemporaryDir m_folder;
    std::string m_problem;
    // Before the board, which holds them until it goes.
    std::array<ImageBuffer, 4> images;
    GstBoard board;
};

// Two seconds of frames at the sources' 30 per second. Each grab waits for the sources' next
// frames, so the count is fixed rather than found from the time measured.
constexpr int kLiveGrabs = 60;

// A test source of no size of its own: the board's pipeline negotiates it to the board's size.
constexpr const char* kWhiteSource = "videotestsrc is-live=true pattern=white";

// The four channels of kWhiteSource grabbed, both pairs per iteration, in trigger mode 0 (each
// grab waits for frames no grab delivered before). Its time is the process's CPU time per grab of
// all four channels; caller_us is the calling thread's share of it (the wait for the next frames
// costs that thread nothing), grabs_per_s the wall-clock rate, 30 when the board keeps up.
void BM_GstGrab(benchmark::State& state)
{
    const auto width = static_cast<int>(state.range(0));
    const auto height = static_cast<int>(state.range(1));
    FourChannelBoard board(width, height, kWhiteSource);
    // The first grab waits for the pipeline's start.
    if (!board.problem().empty() || !board.grabAll()) {
        state.SkipWithError(board.problem().c_str());
        return;
    }
    double caller = 0;
    const Clock::time_point start = Clock::now();
    for (auto _ : state) {
        const double cpu = processSeconds();
        const double thread = threadSeconds();
        const bool grabbed = board.grabAll();
        caller += threadSeconds() - thread;
        state.SetIterationTime(processSeconds() - cpu);
        if (!grabbed) {
            state.SkipWithError(board.problem().c_str());
            break;
        }
    }
    const auto grabs = static_cast<double>(state.iterations());
    state.counters["caller_us"] = caller / grabs * 1e6;
    state.counters["grabs_per_s"] = grabs / secondsSince(start);
}
BENCHMARK(BM_GstGrab)->Apply(imageSizes)->UseManualTime()->Iterations(kLiveGrabs);

// The board grabbing four live sources as fast as they give frames, in trigger mode 0 (each grab
// waits for frames no grab delivered before). Its time is the process's CPU time per grab of
// all four channels; grabs_per_s is the wall-clock rate, 30 when the board keeps up.
void BM_GstGrabLive(benchmark::State& state)
{
    const auto width = static_cast<int>(state.range(0));
    const auto height = static_cast<int>(state.range(1));
    FourChannelBoard board(width, height, liveSource(width, height));
    // The first grab waits for the pipeline's start.
    if (!board.problem().empty() || !board.grabAll()) {
        state.SkipWithError(board.problem().c_str());
        return;
    }
    const Clock::time_point start = Clock::now();
    for (auto _ : state) {
        const double cpu = processSeconds();
        const bool grabbed = board.grabAll();
        state.SetIterationTime(processSeconds() - cpu);
        if (!grabbed) {
            state.SkipWithError(board.problem().c_str());
            break;
        }
    }
    state.counters["grabs_per_s"] = static_cast<double>(state.iterations()) / secondsSince(start);
}
BENCHMARK(BM_GstGrabLive)->Args({ 2048, 2048 })->UseManualTime()->Iterations(kLiveGrabs);

// Counts the buffers that reach each of the fakesinks, for the benchmark to wait on.
class SinkCounter {
public:
    void attach(GstElement* sink, size_t index)
    {
        m_slots[index] = { this, index };
        GstPad* pad = gst_element_get_static_pad(sink, "sink");
        gst_pad_add_probe(pad, GST_PAD_PROBE_TYPE_BUFFER, onBuffer, &m_slots[index], nullptr);
        gst_object_unref(pad);
    }
    // Waits until every sink has had a buffer after the ones counted at the last call; false
    // when one stays silent for a second.
    bool waitForEach()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        const bool arrived = m_arrived.wait_for(lock, std::chrono::seconds(1), [this] {
            for (size_t i = 0; i < m_counts.size(); ++i)
                if (m_counts[i] <= m_seen[i])
                    return false;
            return true;
        });
        m_seen = m_counts;
        return arrived;
    }

private:
    struct Slot {
        SinkCounter* counter = nullptr;
        size_t index = 0;
    };
    static GstPadProbeReturn onBuffer(GstPad*, GstPadProbeInfo*, gpointer data)
    {
        const auto* slot = static_cast<const Slot*>(data);
        {
            const std::lock_guard<std::mutex> lock(slot->counter->m_mutex);
            ++slot->counter->m_counts[slot->index];
        }
        slot->counter->m_arrived.notify_one();
        return GST_PAD_PROBE_OK;
    }

    std::mutex m_mutex;
    std::condition_variable m_arrived;
    std::array<uint64_t, 4> m_counts {};
    std::array<uint64_t, 4> m_seen {};
    std::array<Slot, 4> m_slots {};
};

// Four channels of one branch description in one pipeline of this process, each into fakesink
// (what gst-launch-1.0 BRANCH ! fakesink costs), for as many frame periods as the grab benchmarks
// grab: each iteration waits until every sink has had a new frame. Its time is the process's CPU
// time per frame period, frames_per_s the rate.
void runFakesinks(benchmark::State& state, const QByteArray& branch)
{
    gst_init(nullptr, nullptr);
    QByteArray launch;
    for (int channel = 0; channel < 4; ++channel)
        launch += branch + " ! fakesink sync=true name=sink" + QByteArray::number(channel) + " ";
    GError* error = nullptr;
    GstElement* pipeline = gst_parse_launch(launch.constData(), &error);
    if (!pipeline || error) {
        state.SkipWithError(error ? error->message : "the pipeline does not parse");
        g_clear_error(&error);
        if (pipeline)
            gst_object_unref(pipeline);
        return;
    }
    SinkCounter counter;
    for (size_t channel = 0; channel < 4; ++channel) {
        GstElement* sink = gst_bin_get_by_name(GST_BIN(pipeline), ("sink" + std::to_string(channel)).c_str());
        counter.attach(sink, channel);
        gst_object_unref(sink);
    }
    gst_element_set_state(pipeline, GST_STATE_PLAYING);
    if (!counter.waitForEach()) {
        state.SkipWithError("a source gave no frame");
    } else {
        const Clock::time_point start = Clock::now();
        for (auto _ : state) {
            const double cpu = processSeconds();
            const bool arrived = counter.waitForEach();
            state.SetIterationTime(processSeconds() - cpu);
            if (!arrived) {
                state.SkipWithError("a source stopped giving frames");
                break;
            }
        }
        state.counters["frames_per_s"] = static_cast<double>(state.iterations()) / secondsSince(start);
    }
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(pipeline);
}

// The peer of BM_GstGrabLive: its four live sources into fakesink.
void BM_GstFakesinkLive(benchmark::State& state)
{
    runFakesinks(state, liveSource(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))));
}
BENCHMARK(BM_GstFakesinkLive)->Args({ 2048, 2048 })->UseManualTime()->Iterations(kLiveGrabs);

// BM_GstGrab's source through the board's filter asking for I420, videoconvert and videoscale, to
// the benchmark's size in FORMAT.
QByteArray convertedWhite(const benchmark::State& state, const char* format)
{
    return QByteArray(kWhiteSource)
        + " ! video/x-raw,format=I420 ! videoconvert ! videoscale ! video/x-raw,format=" + format
        + ",width=" + QByteArray::number(state.range(0)) + ",height=" + QByteArray::number(state.range(1));
}

// The peer of BM_GstGrab: its four sources through what the board's pipeline puts after a source
// (the board's filter asking for I420 first, videoconvert, videoscale) to the board's size in the
// source's I420, as the board's sink asks for it, into fakesink.
void BM_GstConvertFakesink(benchmark::State& state) { runFakesinks(state, convertedWhite(state, "I420")); }
BENCHMARK(BM_GstConvertFakesink)->Apply(imageSizes)->UseManualTime()->Iterations(kLiveGrabs);

// The plain way to the same full-range grey frames in GStreamer: BM_GstGrab's sources converted
// to GRAY8 at the board's size (a colour conversion, which the board avoids), into fakesink.
void BM_GstGrayFakesink(benchmark::State& state) { runFakesinks(state, convertedWhite(state, "GRAY8")); }
BENCHMARK(BM_GstGrayFakesink)->Apply(imageSizes)->UseManualTime()->Iterations(kLiveGrabs);

} // namespace
