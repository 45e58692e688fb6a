#pragma once

#include "BoardBackend.h"
#include "BoardFrontEnd.h"

#include <QByteArray>
#include <QSize>
#include <chrono>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

// A source that the recovery row takes away and brings back, feeding channel 0 of the board that
// file() opens.
class SourceOutage {
public:
    virtual ~SourceOutage() = default;
    // The backend of the board, where the outage needs one of its own (the factory's when null);
    // the outage outlives it.
    virtual std::unique_ptr<BoardBackend> backend() { return nullptr; }
    virtual QByteArray file() = 0;
    virtual void lose() = 0;
    virtual void restore() = 0;
};

// One backend the contract suite runs over: how to make it, the files it opens and what they make.
// A new backend gets every check of the suite, as a board of its own and as the choice of
// ConfiguredBoard, by adding one of these to boardFactories().
struct BoardFactory {
    // A file the board opens, and the size SetupImage then gives every channel.
    struct File {
        QByteArray text;
        QSize frameSize;
    };

    // The suite's row name.
    const char* name = "";
    // The word of its row in the backend table; every file below names it in [board] backend.
    const char* word = "";
    // A new backend, run against the real library (in-process fake cameras, test sources).
    std::function<std::unique_ptr<BoardBackend>()> makeBackend;
    // A four-channel (type 6) and a two-channel (type 7) board with a source on every channel,
    // whose grabs need nothing from outside (no trigger line, no waiting on a clock).
    File fourChannels;
    File twoChannels;
    // A file its Open refuses, with the code.
    QByteArray refused;
    int32_t refusedCode = 0;
    // More files the random call sequences open: faults, timing, files that fail.
    std::vector<File> sequenceFiles;
    // Every code the board may report beyond the front end's own (201 to 203) and refusedCode.
    std::set<int32_t> codes;
    // A source that can be lost and brought back (the simulated board's fault, a camera unplugged,
    // a stream's server switched off), what a grab of its channel gives while it is away, and
    // how long it may take to show the loss and to come back.
    std::function<std::unique_ptr<SourceOutage>()> outage;
    int32_t lostCode = 0;
    std::chrono::milliseconds outageBound { 10000 };
    // How many random call sequences run, and how long each is: fewer where grabs take real time.
    unsigned sequences = 1;
    int sequenceSteps = 400;
};

// Every backend of this suite's executable.
const std::vector<BoardFactory>& boardFactories();

// One row of the suite: a backend's factory, as the board over it alone or as ConfiguredBoard
// choosing among every backend of boardFactories().
struct BoardUnderTest {
    const BoardFactory* factory = nullptr;
    std::string name;
    std::function<std::unique_ptr<BoardFrontEnd>()> make;
};

// Two rows per factory: "<name>" and "Configured<name>".
std::vector<BoardUnderTest> everyBoard();
