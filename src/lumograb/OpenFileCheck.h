#pragma once

#include <QString>

// Whether a path still names the file or folder held open as descriptor: empty when it does,
// otherwise what became of it ("was removed", "was moved away", "was replaced"), to
// follow its name in a failure line. A file written through a descriptor after its name went
// away is written for nobody, so a series asks before every set.
QString whyNoLongerAt(int descriptor, const QString& path);
