#pragma once

#include "SidecarPolicy.h"

#include <QString>
#include <cstdint>

// The sidecar a series finds at its path before the board is opened, and the number its first set
// takes: 1 for a sidecar that is new or replaced, one past the set of its last line for --append.
// Refuses (GrabFailure, status 10) a sidecar that exists when neither --append nor --overwrite was
// given, and one --append cannot continue: its last line cut short, not JSON, or without a set.
class EarlierSidecar {
public:
    static int32_t firstSet(const QString& path, SidecarPolicy policy);

    // The most of the file's end read to find its last line; a line is a few hundred bytes.
    static constexpr qint64 kLastLineLimit = qint64 { 1024 } * 1024;
};
