#pragma once

#include "BoardFrontEnd.h"

// The board made of GStreamer sources, one per channel: the board front end over the GStreamer
// backend (GstBoardBackend.h), configured by an .ini file with [board] backend=gstreamer
// (docs/board-config.md).
class GstBoard : public BoardFrontEnd {
public:
    GstBoard();
    ~GstBoard() override;
};
