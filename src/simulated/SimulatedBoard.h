#pragma once

#include "BoardClock.h"
#include "BoardFrontEnd.h"

// The simulated KM3720 board: the board front end over the simulated backend (SimulatedBackend.h),
// configured by an .ini file (docs/board-config.md).
class SimulatedBoard : public BoardFrontEnd {
public:
    // The real clock: grabs wait as a camera does.
    SimulatedBoard();
    // An injected clock, which tests use so that frame timing never sleeps; it must outlive the board.
    explicit SimulatedBoard(BoardClock& clock);
    ~SimulatedBoard() override;
};
