#pragma once

#include <QString>
#include <memory>
#include <string>
#include <sys/stat.h>

class FileSystemCalls;
class TargetFolder;

// One file written whole or not at all. Its data goes to a temporary file in the target's folder,
// which takes the target's name in one rename, once every byte is written and synced; until then
// the target is as it was, and a temporary not put in place is removed with this object.
//
// The temporary has no name at all where the file system can make one so (O_TMPFILE, on Linux's
// local file systems): a new file is then given the target's name directly, and one that
// replaces a file gets a PartialFileName just before the rename, for the two calls that the
// replacing takes. Elsewhere it has that name from the start. Either way a writer killed at any
// moment leaves the target old or new and whole, and at most a temporary under a PartialFileName,
// which holds this writer's lock while it lives and which a later save's StalePartialSweep
// removes once the lock is free.
class AtomicFile {
public:
    // Creates the temporary for the file `name` (no path) in the folder; `path` is the file as
    // the operator named it, for the failures; `existing` is what the folder holds under the name
    // now (lstat), null for nothing. A folder in the target's place fails.
    AtomicFile(FileSystemCalls& calls, std::shared_ptr<TargetFolder> folder, std::string name, QString path,
        const struct stat* existing);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Writes every byte, however many calls the system takes for it; a failure throws with the
    // system's reason. A large file's whole blocks go to the disk directly, past the page cache,
    // when `data` is aligned to EncodingBuffer::kAlignment and the file system can; the rest
    // through the cache. syncData makes both durable alike.
    void write(const char* data, size_t size);
    // Starts the disk writing the data now, without waiting.
    void startWriteBack();
    // Waits until the data is on the disk.
    void syncData();
    // Puts the file under the target's name. Durable once the folder is synced (TargetFolder::sync).
    void commit();

    const std::shared_ptr<TargetFolder>& folder() const { return m_folder; }

private:
    bool createUnnamed();
    void createNamed();
    void replaceFromUnnamed();
    // How much of the bytes at the file's end can be written directly: whole blocks, or nothing.
    size_t directPart(const char* data, size_t size) const;
    // Writes as much of the whole blocks as the disk takes directly; the count written.
    size_t writeDirect(const char* data, size_t size);
    void writeAll(const char* data, size_t size);
    [[noreturn]] void fail(const QString& what, int systemError) const;

    FileSystemCalls& m_calls;
    std::shared_ptr<TargetFolder> m_folder;
    std::string m_name;
    QString m_path;
    int m_fd = -1;
    // The bytes written so far: the file's end.
    size_t m_written = 0;
    // The temporary's name while it has one.
    std::string m_partial;
    bool m_replaces = false;
    mode_t m_oldMode = 0;
};
