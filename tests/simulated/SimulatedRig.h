#pragma once

#include "BoardRig.h"
#include "JumpingClock.h"
#include "SimulatedBoard.h"

// The clock, made before the board that uses it.
struct JumpingClockHolder {
    JumpingClock clock;
};

// The shared board rig over the simulated board on the jumping clock, so that frame timing never
// sleeps and every wait is kept.
class SimulatedRig : public JumpingClockHolder, public BoardRig {
public:
    SimulatedRig()
        : BoardRig(std::make_unique<SimulatedBoard>(clock))
    {
    }
};
