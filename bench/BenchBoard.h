#pragma once

#include "BenchArguments.h"
#include "ImageBuffer.h"
#include "ScratchFolder.h"
#include "SimulatedBoard.h"

#include <QString>
#include <array>
#include <vector>

// The simulated board as the benchmarks drive it: opened from a board file of the size with
// frame period 0, the four image buffers set up and bound, image type and channel mode as the
// feed asks. Each selection is one grab's channel (or first channel of its pair); the ticks take
// them in turn.
class BenchBoard {
public:
    BenchBoard(int width, int height, Feed feed);

    // Empty when the board opened and grabbed; else what went wrong.
    const QString& problem() const { return m_problem; }
    LumoVideo& video() { return m_board; }
    std::array<ImageBuffer, 4>& images() { return m_images; }
    // Selects the next grab's channel or pair, as the operator's channel list would.
    void selectNext();
    // The next selection grabbed, as one tick grabs; false when the grab reported an error.
    bool grabNext();
    // One grab of each selection; false when one reported an error.
    bool grabAll();

private:
    void open(int width, int height, Feed feed);

    ScratchFolder m_folder;
    QString m_problem;
    // Before the board, which keeps references to them until it is gone.
    std::array<ImageBuffer, 4> m_images;
    SimulatedBoard m_board;
    std::vector<int32_t> m_selections;
    size_t m_next = 0;
};
