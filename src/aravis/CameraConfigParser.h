#pragma once

#include "CameraConfig.h"
#include "IniDocument.h"
#include "IniRefusal.h"
#include "IniValueReader.h"

#include <QString>
#include <QStringView>
#include <cstdint>

class IniSchema;

// Reads a camera board's .ini file with the one reader and syntax of every board file
// (IniSchema over IniFileReader): the camera board's own sections and keys, plain decimal numbers
// in ranges, and the same open codes as the simulated board. Every refusal names the file and line.
class CameraConfigParser : private IniValueReader {
public:
    struct Result {
        CameraConfig config;
        int32_t code = 0; // a BoardError or CameraError open code, 0 when the file is good
        QString reason; // one line for an operator, empty when the file is good
    };

    static Result parse(const QString& path);
    // The values of a document already read with schema().
    static Result parse(const IniDocument& document);
    // Every section and key a camera board's file may hold.
    static const IniSchema& schema();

private:
    CameraConfigParser(const IniDocument& document, Result& result)
        : IniValueReader(document, result.code, result.reason)
        , m_result(result)
    {
    }
    bool readCameras();
    bool readNumbers();

    Result& m_result;
};
