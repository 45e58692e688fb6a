#pragma once

#include "BackendTable.h"
#include "BoardFrontEnd.h"

#include <QString>

// The board the configuration file asks for: the board front end over the backend the file's
// [board] backend names at every Open (BackendChoice), one of the table's: by default the
// simulated board, the cameras or GStreamer sources. The application and lumograb make this one.
class ConfiguredBoard : public BoardFrontEnd {
public:
    explicit ConfiguredBoard(BackendTable table = standardBackends());
    ~ConfiguredBoard() override;

    // The word of the backend that took the last Open ("simulated", "aravis", ...), or empty.
    QString backendWord() const;
};
