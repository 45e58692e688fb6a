/*
 * Joins the board front end to a GStreamer backend it owns.
 */
#include "GstBoard.h"

#include "GstBoardBackend.h"

GstBoard::GstBoard()
    : BoardFrontEnd(std::make_unique<GstBoardBackend>())
{
}

GstBoard::~GstBoard() = default;
