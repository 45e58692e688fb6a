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
};
