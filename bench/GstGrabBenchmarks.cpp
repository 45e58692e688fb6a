// One grab of four GStreamer test-source channels, measured on the calling thread: the
// conversion of every frame to the board's grey runs on GStreamer's streaming threads, so what
// a grab costs the window is picking each channel's newest frame.
#include "BenchArguments.h"
#include "GstBoardBackend.h"

#include <QFile>
#include <QTemporaryDir>
#include <ctime>

namespace {

double threadSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void BM_GstGrab(benchmark::State& state)
{
    const auto width = static_cast<int>(state.range(0));
    const auto height = static_cast<int>(state.range(1));
    QTemporaryDir folder;
    QByteArray text = "[board]\nbackend=gstreamer\nwidth=" + QByteArray::number(width)
        + "\nheight=" + QByteArray::number(height) + "\n[sources]\n";
    for (int channel = 0; channel < 4; ++channel)
        text += "channel" + QByteArray::number(channel) + "=videotestsrc is-live=true pattern=white\n";
    const QString path = folder.filePath(QStringLiteral("board.ini"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size()) {
        state.SkipWithError("cannot write the configuration");
        return;
    }
    file.close();
    GstBoardBackend backend;
    BoardDescription description;
    if (const BoardOutcome opened = backend.open(path, description); opened.failed()) {
        state.SkipWithError(opened.reason.toStdString().c_str());
        return;
    }
    const BoardSettings settings;
    const std::vector<int> channels { 0, 1, 2, 3 };
    std::vector<std::shared_ptr<const ImageFrame>> frames;
    for (auto _ : state) {
        // The wait for the next frame costs the calling thread nothing; only its own work counts.
        const double start = threadSeconds();
        const BoardOutcome grabbed = backend.capture(channels, settings, frames);
        state.SetIterationTime(threadSeconds() - start);
        if (grabbed.failed()) {
            state.SkipWithError(grabbed.reason.toStdString().c_str());
            break;
        }
        benchmark::DoNotOptimize(frames.data());
    }
    state.SetBytesProcessed(state.iterations() * 4 * int64_t { width } * height);
    backend.close();
}
// Each grab waits for the sources' next frame (30 per second), so the count is fixed rather
// than found from the tiny time measured.
BENCHMARK(BM_GstGrab)->Apply(imageSizes)->UseManualTime()->Iterations(20);

} // namespace
