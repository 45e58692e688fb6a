#pragma once

#include "GrabOptions.h"

#include <QString>
#include <QStringList>

// What a command line asks for: a run with its options, the help or version text, or a refusal.
struct GrabCommandLine {
    enum class Kind { Run, Help, Version, Error };
    Kind kind = Kind::Error;
    GrabOptions options;
    // The help text for Help, "lumograb VERSION" for Version, the one-line reason for Error.
    QString text;
};

// Parses and range-checks lumograb's arguments (the program name first, as in argv).
GrabCommandLine parseGrabCommandLine(const QStringList& arguments);
