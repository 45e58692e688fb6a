#pragma once

#include "CameraConfig.h"

#include <QList>
#include <QPair>
#include <QString>
#include <cstdint>

// Reads a camera board's .ini file with the simulated board's conventions: the same syntax
// checks, refusal of unknown keys, whole numbers in ranges, and the same open codes.
class CameraConfigParser {
public:
    struct Result {
        CameraConfig config;
        int32_t code = 0; // a BoardError or CameraError open code, 0 when the file is good
        QString reason; // one line for an operator, empty when the file is good
    };

    static Result parse(const QString& path);

private:
    explicit CameraConfigParser(Result& result)
        : m_result(result)
    {
    }
    bool readKeys(const QString& path);
    bool fail(int32_t code, const QString& reason);
    bool number(const QString& key, int64_t low, int64_t high, int64_t& value);
    template <typename Int> bool intKey(const char* key, int64_t low, int64_t high, Int& target);
    const QString* text(const QString& key) const;
    bool readCameras();
    bool readNumbers();

    Result& m_result;
    // Lower-cased "section/key" -> trimmed value text.
    QList<QPair<QString, QString>> m_values;
};
