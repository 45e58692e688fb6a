#pragma once

#include <cstddef>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <vector>

// Every call the file writer makes on the file system, in one place: the real system calls, and a
// seam where a test counts them, makes one fail with an error of its choosing, or ends the process
// at one of them to see what a kill at that moment leaves. Each returns what the system call does
// (-1 with errno set on failure). Names are relative to an open folder; openFolder and statPath
// take a whole path.
class FileSystemCalls {
public:
    enum class Call {
        OpenFolder,
        StatPath,
        StatFolder,
        ListFolder,
        SyncFolder,
        CreateUnnamed,
        CreateNamed,
        OpenEntry,
        StatEntry,
        Stat,
        Lock,
        ChangeMode,
        Write,
        DirectWrites,
        StartWriteBack,
        SyncData,
        LinkUnnamed,
        Rename,
        Remove,
        Close,
    };

    FileSystemCalls() = default;
    virtual ~FileSystemCalls() = default;
    FileSystemCalls(const FileSystemCalls&) = delete;
    FileSystemCalls& operator=(const FileSystemCalls&) = delete;

    // The system itself, with no test in between.
    static FileSystemCalls& system();

    int openFolder(const char* path);
    // stat(2) of a path, links followed as openFolder follows them.
    int statPath(const char* path, struct stat& status);
    int statFolder(int folder, struct stat& status);
    // The names of the folder's entries, "." and ".." left out.
    int listFolder(int folder, std::vector<std::string>& names);
    int syncFolder(int folder);
    // A file in the folder without a name (O_TMPFILE), which linkUnnamed gives one later; fails
    // with EOPNOTSUPP, EISDIR or EINVAL where the file system or kernel cannot make one.
    int createUnnamed(int folder, mode_t mode);
    // A new file under the name, failing with EEXIST if anything has it.
    int createNamed(int folder, const char* name, mode_t mode);
    // An existing regular file opened for reading, never a link followed.
    int openEntry(int folder, const char* name);
    int statEntry(int folder, const char* name, struct stat& status);
    int statFile(int fd, struct stat& status);
    // flock(2) without waiting: LOCK_EX | LOCK_NB.
    int lock(int fd);
    int changeMode(int fd, mode_t mode);
    // Writes at most `size` bytes, as write(2) does.
    ssize_t write(int fd, const void* data, size_t size);
    // Makes the file's later writes go to the disk past the page cache (O_DIRECT), or no longer;
    // fails with EINVAL where the file system cannot.
    int directWrites(int fd, bool direct);
    // Starts writing the file's data to the disk without waiting (sync_file_range); does nothing
    // where the system has no such call.
    int startWriteBack(int fd);
    int syncData(int fd);
    // Gives a file made by createUnnamed the name, failing with EEXIST if anything has it.
    int linkUnnamed(int fd, int folder, const char* name);
    int rename(int folder, const char* from, const char* to);
    int remove(int folder, const char* name);
    int close(int fd);

    // Whether linkUnnamed can work here at all (it needs /proc), so that createUnnamed is not
    // worth trying otherwise.
    static bool canLinkUnnamed();

protected:
    // Runs before every call: returns 0 to make it, or an errno to fail it with, without making
    // it. A write's `size` may be lowered, as a short write of the system would be.
    virtual int before(Call call, size_t& size);
};
