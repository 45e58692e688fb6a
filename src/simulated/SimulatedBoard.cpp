/*
 * Both constructors give the front end a new SimulatedBackend to own; nothing else is added here.
 */
#include "SimulatedBoard.h"

#include "SimulatedBackend.h"

SimulatedBoard::SimulatedBoard()
    : BoardFrontEnd(std::make_unique<SimulatedBackend>())
{
}

SimulatedBoard::SimulatedBoard(BoardClock& clock)
    : BoardFrontEnd(std::make_unique<SimulatedBackend>(clock))
{
}

SimulatedBoard::~SimulatedBoard() = default;
