#pragma once

#include <QChar>
#include <QString>

// Path building of the two dialogs; separator is "\" on Windows and "/" on Linux.

// The folder with one separator at its end: a drive's root already has it, so none is doubled.
QString withTrailingSeparator(const QString& folder, QChar separator);

// The folder, a separator if it lacks one, then the name exactly as given.
QString joinFolderAndName(const QString& folder, const QString& name, QChar separator);

// The path with "." and the extension appended when its file-name part, after the last
// separator, has no "."; a dot in a folder name does not count. An empty extension adds nothing.
QString withDefaultExtension(const QString& path, const QString& extension, QChar separator);

// The platform's separator, "\" or "/".
QChar nativeSeparator();
