#pragma once

#include <QString>

// Whether a file name matches a file-list pattern such as "*.ini" or "*.bmp;*.png", the classic
// way: case-insensitive, "*.*" for every file, "?" for one character, ";" between patterns.
bool matchesFilePattern(const QString& pattern, const QString& fileName);
