// One freerun tick end to end: the grabs on the simulated board, the four ShowImage calls, and
// the four displays painted offscreen; for each feed the window can run. Beside it the same tick
// with the health line on every display, and the work of the health lines' own timer.
#include "BenchArguments.h"
#include "BoardFrontEnd.h"
#include "DesignDisplay.h"
#include "DisplayHealth.h"
#include "SignalCheck.h"
#include "TestPatternGenerator.h"
#include "TickRig.h"

#include <QCoreApplication>
#include <chrono>

namespace {

void BM_Tick(benchmark::State& state)
{
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    TickRig rig(
        width, height, DesignDisplay::zoomFor(state.range(2), width, height), Feed::of(state.range(3)));
    if (!rig.problem().isEmpty()) {
        state.SkipWithError(qPrintable(rig.problem()));
        return;
    }
    const int paintsBefore = rig.paints();
    for (auto _ : state)
        rig.tick();
    if (rig.messages() != 0)
        state.SkipWithError("a tick reported a grab error");
    else if (rig.paints() - paintsBefore < 4 * static_cast<int>(state.iterations()))
        state.SkipWithError("a display did not paint");
}
BENCHMARK(BM_Tick)->Apply(imageSizesZoomsAndFeeds);

int64_t steadyNowUs()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The health lines as the window lays them over its displays, shown once before the ticks.
std::unique_ptr<DisplayHealth> healthOver(TickRig& rig)
{
    const auto& board = dynamic_cast<const BoardFrontEnd&>(rig.video());
    auto health = std::make_unique<DisplayHealth>(
        rig.displays(), rig.images(), [&board](int channel) { return board.channelHealth(channel); },
        steadyNowUs);
    health->refresh();
    QCoreApplication::processEvents();
    return health;
}

// BM_Tick with the four health lines shown: each display's paint after a grab also draws its
// line's pixmap. Its difference to BM_Tick is what the lines cost the tick.
void BM_TickHealth(benchmark::State& state)
{
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    TickRig rig(
        width, height, DesignDisplay::zoomFor(state.range(2), width, height), Feed::of(state.range(3)));
    if (!rig.problem().isEmpty()) {
        state.SkipWithError(qPrintable(rig.problem()));
        return;
    }
    const std::unique_ptr<DisplayHealth> health = healthOver(rig);
    const int paintsBefore = rig.paints();
    for (auto _ : state)
        rig.tick();
    if (rig.messages() != 0)
        state.SkipWithError("a tick reported a grab error");
    else if (rig.paints() - paintsBefore < 4 * static_cast<int>(state.iterations()))
        state.SkipWithError("a display did not paint");
}
BENCHMARK(BM_TickHealth)->Args({ 640, 480, 0, 4 })->Args({ 640, 480, 0, 1 })->Args({ 2048, 2048, 0, 4 });

// One run of the health lines' timer (four times a second, never on a tick): the four channels'
// health read from the board, the lines' texts, and the four lines drawn again, their age having
// moved on, then painted.
void BM_HealthRefresh(benchmark::State& state)
{
    TickRig rig(640, 480, DesignDisplay::zoomFor(0, 640, 480), Feed::of(4));
    if (!rig.problem().isEmpty()) {
        state.SkipWithError(qPrintable(rig.problem()));
        return;
    }
    rig.tick();
    const std::unique_ptr<DisplayHealth> health = healthOver(rig);
    for (auto _ : state) {
        health->refresh();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_HealthRefresh);

// The front end's look at one published frame for no signal and frozen pictures: the same cost
// at every size, as it samples a grid.
void BM_SignalCheck(benchmark::State& state)
{
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    auto frame = std::make_shared<ImageFrame>();
    frame->width = width;
    frame->height = height;
    frame->grey.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    TestPatternGenerator(width, height).render(0, 0, frame->grey.data());
    SignalCheck check;
    for (auto _ : state) {
        check.feed(*frame);
        benchmark::DoNotOptimize(check);
    }
}
BENCHMARK(BM_SignalCheck)->Apply(imageSizes);

} // namespace
