#pragma once

#include "ComponentError.h"

#include <QString>

// Small file-system queries and the platform's failure numbers.

// True when a folder exists at path; a trailing separator is allowed.
bool folderExists(const QString& path);

// The folder that holds the application's executable, in native separators.
QString applicationFolder();

// The number and description of a failed platform operation, from the C library's error code:
// the number is the classic one an operator knows, the description the system's own text.
ComponentError platformFailure(int errorCode);

// The drive of a path by mount path: the longest of mounts that equals path or prefixes it at a
// separator; empty when none does. Separators may be "/" or "\".
QString longestMountPrefix(const QStringList& mounts, const QString& path);
