// One freerun tick end to end: the grab on the simulated board, the four ShowImage calls, and the
// displays given a new frame painted offscreen, as the event loop paints them after the tick (a
// display shown its frame again paints nothing); for each feed the window can run. Beside it the same tick
// with the health line on every display, and the work of the health lines' own timer; and the
// tick with an inspector open on every display, and one inspector's refresh.
#include "BenchArguments.h"
#include "BoardFrontEnd.h"
#include "DesignDisplay.h"
#include "DisplayHealth.h"
#include "DisplayWidget.h"
#include "ErrorReport.h"
#include "ImageBuffer.h"
#include "InspectorWindow.h"
#include "MessageBox.h"
#include "SignalCheck.h"
#include "TestPatternGenerator.h"
#include "TickRig.h"

#include <QCoreApplication>
#include <array>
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
    else if (rig.paints() - paintsBefore
        < Feed::of(state.range(3)).perGrab() * static_cast<int>(state.iterations()))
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
    else if (rig.paints() - paintsBefore
        < Feed::of(state.range(3)).perGrab() * static_cast<int>(state.iterations()))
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

// An inspector reports nothing in these runs; a report would be a fault of the benchmark.
class UnexpectedReport : public MessageBox {
public:
    int shown = 0;
    using MessageBox::show;
    void show(const QString&, const QString&, MessageIcon, const QString&) override { ++shown; }
};

constexpr int32_t kInspectedLevel = 128;

// The inspector of every display open, each with a region of a quarter of the image marked in its
// middle, and first refreshed.
std::array<std::unique_ptr<InspectorWindow>, 4> inspectorsOver(
    TickRig& rig, const ErrorReport& report, int width, int height)
{
    std::array<std::unique_ptr<InspectorWindow>, 4> inspectors;
    for (size_t i = 0; i < inspectors.size(); ++i) {
        auto& display = dynamic_cast<DisplayWidget&>(*rig.displays()[i]);
        display.setMarkedRegion(QRect(width / 4, height / 4, width / 2, height / 2));
        inspectors[i] = std::make_unique<InspectorWindow>(
            display, static_cast<int>(i), [] { return kInspectedLevel; }, report);
        inspectors[i]->show();
    }
    QCoreApplication::processEvents();
    return inspectors;
}

// BM_Tick with an inspector open on every display (a region marked on each), their refreshes
// run as the window runs them: the inspectors' 100 ms timer against the 50 ms freerun, so every
// second tick is followed by the four refreshes and the inspectors' paints. Its difference to
// BM_Tick with the same arguments is what four open inspectors cost per tick, all in.
void BM_TickInspector(benchmark::State& state)
{
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    TickRig rig(
        width, height, DesignDisplay::zoomFor(state.range(2), width, height), Feed::of(state.range(3)));
    if (!rig.problem().isEmpty()) {
        state.SkipWithError(qPrintable(rig.problem()));
        return;
    }
    UnexpectedReport reports;
    const ErrorReport report(reports, QStringLiteral("bench"));
    const auto inspectors = inspectorsOver(rig, report, width, height);
    const int paintsBefore = rig.paints();
    bool refreshDue = false;
    for (auto _ : state) {
        rig.tick();
        if (refreshDue) {
            for (const auto& inspector : inspectors)
                inspector->refresh();
            QCoreApplication::processEvents();
        }
        refreshDue = !refreshDue;
    }
    if (rig.messages() != 0 || reports.shown != 0)
        state.SkipWithError("a tick or an inspector reported an error");
    else if (rig.paints() - paintsBefore
        < Feed::of(state.range(3)).perGrab() * static_cast<int>(state.iterations()))
        state.SkipWithError("a display did not paint");
}
BENCHMARK(BM_TickInspector)->Args({ 640, 480, 0, 4 })->Args({ 640, 480, 0, 1 })->Args({ 2048, 2048, 0, 4 });

// One inspector's refresh for a new frame (the other of two, so the figures are worked out every
// time): the statistics of the whole frame and of a region of a quarter of it, the texts, and the
// histogram painted. The display itself is not shown, so its paint is not counted.
void BM_InspectorRefresh(benchmark::State& state)
{
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    std::array<ImageBuffer, 2> images;
    TestPatternGenerator pattern(width, height);
    for (size_t i = 0; i < images.size(); ++i) {
        auto frame = std::make_shared<ImageFrame>();
        frame->width = width;
        frame->height = height;
        frame->grey.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
        pattern.render(0, static_cast<int64_t>(i) * 7, frame->grey.data());
        images[i].setFrame(std::move(frame));
    }
    DisplayWidget display(DesignDisplay::kMetrics);
    display.ShowImage(images[0]);
    display.setMarkedRegion(QRect(width / 4, height / 4, width / 2, height / 2));
    UnexpectedReport reports;
    const ErrorReport report(reports, QStringLiteral("bench"));
    InspectorWindow inspector(
        display, 0, [] { return kInspectedLevel; }, report);
    inspector.show();
    QCoreApplication::processEvents();
    size_t next = 1;
    for (auto _ : state) {
        display.ShowImage(images[next]);
        inspector.refresh();
        QCoreApplication::processEvents();
        next = 1 - next;
    }
    if (reports.shown != 0)
        state.SkipWithError("the inspector reported an error");
}
BENCHMARK(BM_InspectorRefresh)->Apply(imageSizes);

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
