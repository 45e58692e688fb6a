#pragma once

#include "BoardFrontEnd.h"
#include "GenICamCamera.h"

// The board made of GenICam cameras, one per channel: the board front end over the camera
// backend (CameraBackend.h), configured by an .ini file with [board] backend=aravis
// (docs/board-config.md).
class CameraBoard : public BoardFrontEnd {
public:
    explicit CameraBoard(GenICamCamera::Opener opener = GenICamCamera::aravisOpener());
    ~CameraBoard() override;
};
