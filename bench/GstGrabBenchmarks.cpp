// One grab of four GStreamer test-source channels (the pairs 0-1 and 2-3) through the board front
// end, measured on the calling thread: the conversion of every frame to the board's grey runs on
// GStreamer's streaming threads, so what a grab costs the window is picking each channel's newest
// frame and the front end's software stage over it (offset and 1-bit plane, as the settings ask).
#include "BenchArguments.h"
#include "GstBoard.h"
#include "ImageBuffer.h"

#include <QFile>
#include <QTemporaryDir>
#include <array>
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
    // Before the board, which holds them until it goes.
    std::array<ImageBuffer, 4> images;
    GstBoard board;
    // Not logged: a failure ends the run with the board's last reason.
    board.setReasonSink([](const QString&) {});
    board.ConfFilePath(path);
    board.Open();
    int32_t code = 0;
    board.GetErrorCode(code);
    if (code != 0) {
        state.SkipWithError(board.lastReason().toStdString().c_str());
        return;
    }
    for (int32_t channel = 0; channel < 4; ++channel) {
        board.SetupImage(channel, images[static_cast<size_t>(channel)]);
        board.AttachImage(channel, images[static_cast<size_t>(channel)]);
    }
    // The most one Grab captures is a pair, so the four channels are the pairs 0-1 and 2-3.
    board.SetChannelMode(2);
    for (auto _ : state) {
        // The wait for the next frame costs the calling thread nothing; only its own work counts.
        const double start = threadSeconds();
        for (int32_t pair : { 0, 2 }) {
            board.SelectChannel(pair);
            board.Grab();
            board.GetErrorCode(code);
            if (code != 0)
                break;
        }
        state.SetIterationTime(threadSeconds() - start);
        if (code != 0) {
            state.SkipWithError(board.lastReason().toStdString().c_str());
            break;
        }
        benchmark::DoNotOptimize(images[3].frame().get());
    }
    state.SetBytesProcessed(state.iterations() * 4 * int64_t { width } * height);
    board.Close();
}
// Each grab waits for the sources' next frame (30 per second), so the count is fixed rather
// than found from the tiny time measured.
BENCHMARK(BM_GstGrab)->Apply(imageSizes)->UseManualTime()->Iterations(20);

} // namespace
