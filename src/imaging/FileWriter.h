#pragma once

#include "LumoFileAccess.h"
#include "StalePartialSweep.h"

#include <QString>
#include <memory>
#include <vector>

class AtomicFile;
class EncodingBuffer;
class FileSystemCalls;
class QByteArray;
class QImage;
class TargetFolder;

// The image file writer. Every file is written whole or not at all (AtomicFile): encoded in
// memory, written to a temporary beside the target with every byte checked, synced, renamed over
// the target, and the folder synced, so that a saved file survives a power cut and a failed or
// killed save leaves the old file as it was. A failure gives the system's reason in words.
// Grey images (and those holding both planes) are written from the grey plane, binary-only
// images as black and white; BMP comes out as 8 bits with a 256-grey palette or as 1 bit, the two
// forms Qt's BMP writer produces from Grayscale8 and Mono.
// In a set, each file's data is sent to the disk as soon as it is written, and at EndSet the
// files are synced, renamed in place and their folder synced once, so that the file system can
// commit them in one go rather than once per file.
// Every image is encoded into one buffer the writer keeps, and a large file is written from it to
// the disk directly, past the page cache (AtomicFile::write).
class FileWriter : public LumoFileAccess {
public:
    FileWriter();
    // A writer whose file system calls go through `calls`, for the tests of faults and kills.
    explicit FileWriter(FileSystemCalls& calls);
    ~FileWriter() override;
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    void FilePath(const QString& path) override;
    void SaveImage(LumoImage& image) override;
    void BeginSet() override;
    void EndSet() override;

    const QString& filePath() const { return m_path; }

private:
    std::unique_ptr<AtomicFile> createFile();
    std::shared_ptr<TargetFolder> folderOf(const QString& folderPath);
    void putInPlace(std::vector<std::unique_ptr<AtomicFile>> files);

    FileSystemCalls& m_calls;
    StalePartialSweep m_sweep;
    // Every image is encoded into the same memory, which its file is written from at once.
    std::unique_ptr<EncodingBuffer> m_encoded;
    QString m_path;
    bool m_inSet = false;
    // Written completely, not yet in place; a dropped AtomicFile removes its temporary.
    std::vector<std::unique_ptr<AtomicFile>> m_pending;
    // The folders opened in the set under way, each swept once and synced once.
    std::vector<std::shared_ptr<TargetFolder>> m_setFolders;
};
