#pragma once

#include <QString>
#include <sys/stat.h>

class FileSystemCalls;

// The folder a save writes into, held open while its files are written and put in place, so that
// every file of a set lands in the same folder even if it is renamed meanwhile, and so that the
// folder itself can be synced once its new names are in: a rename is durable only once the folder
// holding it is.
class TargetFolder {
public:
    // Opens the folder; a missing one (or a file in its place) fails with PathNotFound.
    TargetFolder(FileSystemCalls& calls, const QString& path);
    ~TargetFolder();
    TargetFolder(const TargetFolder&) = delete;
    TargetFolder& operator=(const TargetFolder&) = delete;

    int fd() const { return m_fd; }
    const QString& path() const { return m_path; }
    // The folder as it was when opened.
    const struct stat& status() const { return m_status; }
    // Whether a stat of some path shows this folder.
    bool is(const struct stat& other) const
    {
        return m_status.st_ino != 0 && m_status.st_dev == other.st_dev && m_status.st_ino == other.st_ino;
    }

    // Makes the names put in the folder durable. A file system that cannot sync a folder at all
    // is taken as it is.
    void sync();

private:
    FileSystemCalls& m_calls;
    QString m_path;
    int m_fd = -1;
    struct stat m_status { };
};
