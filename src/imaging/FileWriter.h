#pragma once

#include "LumoFileAccess.h"

#include <QString>
#include <memory>
#include <vector>

class QByteArray;
class QImage;
class QSaveFile;

// The image file writer: writes through QSaveFile, so that a failed write leaves no partial file
// and an existing file as it was. Grey images (and those holding both planes) are written from the
// grey plane, binary-only images as black and white; BMP comes out as 8 bits with a 256-grey
// palette or as 1 bit, the two forms Qt's BMP writer produces from Grayscale8 and Mono.
// In a set, each file's data is sent to the disk as soon as it is written and the files are synced
// and renamed in place together at EndSet, so that the file system can commit them in one go
// rather than once per file.
class FileWriter : public LumoFileAccess {
public:
    FileWriter();
    ~FileWriter() override;
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    void FilePath(const QString& path) override;
    void SaveImage(LumoImage& image) override;
    void BeginSet() override;
    void EndSet() override;

    const QString& filePath() const { return m_path; }

private:
    void checkTarget() const;
    void write(const QImage& image, const QByteArray& format);

    QString m_path;
    bool m_inSet = false;
    // Written completely, not yet in place; an uncommitted QSaveFile removes its temporary.
    std::vector<std::unique_ptr<QSaveFile>> m_pending;
};
