/*
 * Gives the board front end ownership of a new camera backend.
 */
#include "CameraBoard.h"

#include "CameraBackend.h"

CameraBoard::CameraBoard(GenICamCamera::Opener opener)
    : BoardFrontEnd(std::make_unique<CameraBackend>(std::move(opener)))
{
}

CameraBoard::~CameraBoard() = default;
