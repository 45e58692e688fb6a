#pragma once

#include "ComponentError.h"

#include <QString>

// Small file-system queries and the platform's failure numbers.

// True when a folder exists at path; a trailing separator is allowed.
bool folderExists(const QString& path);

// The folder that holds the application's executable, in native separators.
QString applicationFolder();

// True when the executable runs from a CMake build folder: its folder, or one above it, holds
// CMakeCache.txt, which every build folder has and no install copies.
bool runsFromBuildTree(const QString& executableFolder);

// The save dialog's first folder, in native separators. From a build folder, the executable's
// folder; an installed copy's executable folder is a system folder (/usr/bin), where saving fails
// or, as root, litters it, so the pictures folder is used, created when missing, or the home
// folder when it cannot be made.
QString saveDialogStartFolder(const QString& executableFolder, const QString& picturesFolder);
// The same for this executable and the operator's pictures folder (QStandardPaths).
QString saveDialogStartFolder();

// The number and description of a failed platform operation, from the C library's error code:
// the number is the classic one an operator knows, the description the system's own text.
ComponentError platformFailure(int errorCode);

// The drive of a path by mount path: the longest of mounts that equals path or prefixes it at a
// separator; empty when none does. Separators may be "/" or "\".
QString longestMountPrefix(const QStringList& mounts, const QString& path);
