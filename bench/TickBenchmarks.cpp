// One freerun tick end to end: the grabs on the simulated board, the four ShowImage calls, and
// the four displays painted offscreen; for each feed the window can run.
#include "BenchArguments.h"
#include "DesignDisplay.h"
#include "TickRig.h"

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

} // namespace
