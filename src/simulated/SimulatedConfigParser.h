#pragma once

#include "IniDocument.h"
#include "IniRefusal.h"
#include "IniValueReader.h"
#include "SimulatedConfig.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>

class IniSchema;

// Reads the simulated board's configuration (.ini) file: IniSchema reads it with the one syntax
// and the board's section and key names, this class checks every value (numbers, ranges, words,
// sizes) and builds the SimulatedConfig. Every refusal names the file and the line.
class SimulatedConfigParser : private IniValueReader {
public:
    struct Result {
        SimulatedConfig config;
        int32_t code = 0; // a BoardError open code, 0 when the file is good
        QString reason; // one line for an operator, empty when the file is good
    };

    static Result parse(const QString& path);
    // The values of a document already read with schema(); relative image paths are taken from
    // the folder of document.path().
    static Result parse(const IniDocument& document);
    // Every section and key a simulated board's file may hold.
    static const IniSchema& schema();
    // The operations a file may name in faults/fail_operation.
    static const QStringList& operationNames();

private:
    SimulatedConfigParser(const IniDocument& document, Result& result)
        : IniValueReader(document, result.code, result.reason)
        , m_result(result)
    {
    }
    bool readBoard();
    bool readPowerOn();
    bool readTiming();
    bool readChannel(int slot, const QString& folder);
    bool readImages(const IniEntry& entry, const QString& folder, QStringList& images);
    bool readFaults();

    Result& m_result;
};
