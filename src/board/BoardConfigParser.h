#pragma once

#include "BoardConfig.h"

#include <QString>
#include <QStringList>
#include <cstdint>

// Reads a board configuration (.ini) file: QSettings in IniFormat does the parsing, this class
// adds the checks QSettings leaves out (stray lines, unknown keys, numbers, ranges, sizes).
class BoardConfigParser {
public:
    struct Result {
        BoardConfig config;
        int32_t code = 0; // a BoardError open code, 0 when the file is good
        QString reason; // one line for an operator, empty when the file is good
    };

    static Result parse(const QString& path);
    // The operations a file may name in faults/fail_operation.
    static const QStringList& operationNames();

private:
    explicit BoardConfigParser(Result& result)
        : m_result(result)
    {
    }
    bool readKeys(const QString& path);
    bool fail(int32_t code, const QString& reason);
    bool number(const char* key, int64_t low, int64_t high, int64_t& value);
    template <typename Int> bool intKey(const char* key, int64_t low, int64_t high, Int& target);
    bool readBoard();
    bool readPowerOn();
    bool readTiming();
    bool readChannel(int slot, const QString& folder);
    bool readFaults();

    Result& m_result;
    // Lower-cased "section/key" -> trimmed value text (lists joined back with ",").
    QList<QPair<QString, QString>> m_values;
};
