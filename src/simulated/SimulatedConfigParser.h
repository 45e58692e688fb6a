#pragma once

#include "IniFile.h"
#include "Outcome.h"
#include "SimulatedConfig.h"

#include <QSet>
#include <QString>
#include <QStringList>

// Reads the simulated board's configuration (.ini) file: the board's section and key names, and
// every value (numbers, ranges, words, sizes) into a SimulatedConfig. Every refusal names the
// file and the line.
class SimulatedConfigParser {
public:
    // The configuration of a good file; a refused file leaves config at its defaults. Relative
    // image paths are taken from the file's folder.
    static Outcome parse(const IniFile& file, SimulatedConfig& config);
    // Every section and key a simulated board's file may hold ("section/key").
    static const QSet<QString>& keys();
    // The operations a file may name in faults/fail_operation.
    static const QStringList& operationNames();

private:
    SimulatedConfigParser(const IniFile& file, SimulatedConfig& config, Outcome& outcome)
        : m_file(file)
        , m_config(config)
        , m_outcome(outcome)
    {
    }
    // [replay]: the series and what happens after its last set; the keys its recording gives
    // are refused beside it.
    bool readReplay();
    bool readBoard();
    bool readPowerOn();
    bool readTiming();
    bool readChannel(int slot);
    bool readImages(const IniFile::Entry& entry, QStringList& images);
    bool readFaults();
    // Keeps the refusal as the parse's outcome; always false.
    bool fail(Outcome refusal);

    const IniFile& m_file;
    SimulatedConfig& m_config;
    Outcome& m_outcome;
};
