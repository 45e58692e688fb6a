#pragma once

#include "FakeSleeper.h"
#include "FileWriter.h"
#include "ImageBuffer.h"
#include "JumpingClock.h"
#include "MainWindowServicesBuilder.h"
#include "RecordingMessageBox.h"
#include "RecordingSaveDialog.h"
#include "ScriptedChooser.h"
#include "SimulatedBoard.h"
#include "Stopwatch.h"

#include <array>

// The real parts of a main window on the simulated board, whose frame timing never sleeps, with
// the operator-facing fakes: for the tests that run the whole window (they link lumo_app,
// lumo_board and the imaging libraries).
struct SimulatedWindowParts {
    SimulatedWindowParts() = default;
    // A stopwatch on the given clock instead of the monotonic one.
    explicit SimulatedWindowParts(Stopwatch::Clock stopwatchClock)
        : stopwatch(std::move(stopwatchClock))
    {
    }

    JumpingClock clock;
    SimulatedBoard board { clock };
    std::array<ImageBuffer, 4> images;
    FileWriter writer;
    Stopwatch stopwatch;
    RecordingMessageBox messageBox;
    FakeSleeper sleeper;
    ScriptedChooser chooser;
    RecordingSaveDialog saveDialog;

    MainWindowServices services()
    {
        return MainWindowServicesBuilder(board, images)
            .imaging(writer, stopwatch)
            .operatorFacing(messageBox, sleeper, chooser, saveDialog)
            .build();
    }

    // The same with the health line on every display, read from the board on its own clock.
    MainWindowServices servicesWithHealth()
    {
        return MainWindowServicesBuilder(board, images)
            .imaging(writer, stopwatch)
            .operatorFacing(messageBox, sleeper, chooser, saveDialog)
            .health(board, [this] { return clock.now; })
            .build();
    }
};
