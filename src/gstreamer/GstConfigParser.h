#pragma once

#include "GstConfig.h"
#include "IniFile.h"
#include "Outcome.h"

#include <QSet>
#include <QString>

// Reads a GStreamer board's .ini file with the conventions of every board's file: refusal of
// unknown keys, whole numbers in ranges, and the same open codes; every refusal names the file
// and the line.
class GstConfigParser {
public:
    // The configuration of a good file; a refused file leaves config at its defaults.
    static Outcome parse(const IniFile& file, GstConfig& config);
    // Every section and key a GStreamer board's file may hold ("section/key").
    static const QSet<QString>& keys();
};
