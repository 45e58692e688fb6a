#pragma once

#include "CameraConfig.h"
#include "IniFile.h"
#include "Outcome.h"

#include <QSet>
#include <QString>

// Reads a camera board's .ini file: the camera board's own sections and keys, plain decimal
// numbers in ranges, and the same open codes as every board's file. Every refusal names the file
// and the line.
class CameraConfigParser {
public:
    // The configuration of a good file; a refused file leaves config at its defaults.
    static Outcome parse(const IniFile& file, CameraConfig& config);
    // Every section and key a camera board's file may hold ("section/key").
    static const QSet<QString>& keys();
};
