#pragma once

#include "BoardBackend.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

// One backend a configuration file may name: its word for [board] backend (compared without
// regard to case), and how to make it.
struct BackendRow {
    QString word;
    std::function<std::unique_ptr<BoardBackend>()> make;
};
// The backends a board chooses among; the first row is the one a file without the key gets.
using BackendTable = std::vector<BackendRow>;

// Every backend of this program, the simulated board first. A new backend adds its row here.
BackendTable standardBackends();
