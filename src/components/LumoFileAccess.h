#pragma once

#include <QString>

class LumoImage;

// The image file writer.
class LumoFileAccess {
public:
    virtual ~LumoFileAccess() = default;

    // The file that the next SaveImage writes.
    virtual void FilePath(const QString& path) = 0;
    // Writes the image at FilePath, completely or not at all; a failure throws ComponentError.
    virtual void SaveImage(LumoImage& image) = 0;

    // Optional grouping of several saves, which a writer may use to sync their files together.
    // Between BeginSet and EndSet a SaveImage that returns has written its file completely to a
    // temporary beside it, and EndSet puts the files in place in the order they were saved; until
    // then the target files are as they were. If SaveImage or EndSet throws, the files saved
    // before the failing one are in place (EndSet after a failing SaveImage puts them there), the
    // failing one and every later one stay as they were. Without these calls, or by a writer
    // that ignores them, every SaveImage puts its file in place at once.
    virtual void BeginSet() { }
    virtual void EndSet() { }
};
