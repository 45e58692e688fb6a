#pragma once

#include "LumoFileAccess.h"

#include <QString>

class QByteArray;
class QImage;

// The image file writer: writes through QSaveFile, so that a failed write leaves no partial file
// and an existing file as it was. Grey images (and those holding both planes) are written from the
// grey plane, binary-only images as black and white; BMP comes out as 8 bits with a 256-grey
// palette or as 1 bit, the two forms Qt's BMP writer produces from Grayscale8 and Mono.
class FileWriter : public LumoFileAccess {
public:
    void FilePath(const QString& path) override;
    void SaveImage(LumoImage& image) override;

    const QString& filePath() const { return m_path; }

private:
    void checkTarget() const;
    void write(const QImage& image, const QByteArray& format) const;

    QString m_path;
};
