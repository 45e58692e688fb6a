#pragma once

#include "GstConfig.h"
#include "IniDocument.h"
#include "IniSchema.h"
#include "IniValueReader.h"

#include <QString>
#include <QStringView>
#include <cstdint>

// Reads a GStreamer board's .ini file with the one configuration reader and the simulated
// board's conventions: the same syntax checks, refusal of unknown keys, whole numbers in ranges,
// and the same open codes; every refusal names the file and the line.
class GstConfigParser : private IniValueReader {
public:
    struct Result {
        GstConfig config;
        int32_t code = 0; // a BoardError or GstError open code, 0 when the file is good
        QString reason; // one line for an operator, empty when the file is good
    };

    static const IniSchema& schema();
    static Result parse(const QString& path);
    // The checks on a document already read through schema().
    static Result parse(const IniDocument& document);

private:
    GstConfigParser(const IniDocument& document, Result& result)
        : IniValueReader(document, result.code, result.reason)
        , m_result(result)
    {
    }
    bool readNumbers();
    bool readSources();
    bool readSize();

    Result& m_result;
};
