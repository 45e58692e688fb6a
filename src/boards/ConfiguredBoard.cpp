/*
 * Gives the front end a BackendChoice built from the table and asks that same object for its word.
 */
#include "ConfiguredBoard.h"

#include "BackendChoice.h"

ConfiguredBoard::ConfiguredBoard(BackendTable table)
    : BoardFrontEnd(std::make_unique<BackendChoice>(std::move(table)))
{
}

ConfiguredBoard::~ConfiguredBoard() = default;

// The cast holds because the constructor passes a BackendChoice.
QString ConfiguredBoard::backendWord() const { return static_cast<const BackendChoice&>(backend()).word(); }
