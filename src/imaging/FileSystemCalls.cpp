/*
 * Wraps the system calls for folders, files and names so that a subclass can step in ahead of
 * them. Each wrapper first asks before(): zero lets the real call go ahead, anything else becomes
 * errno and a result of -1, with the system left untouched. Callers therefore handle an injected
 * failure and a real one alike. The object holds no state of its own; descriptors belong to the
 * caller, who passes them back in for the later steps.
 */
#include "FileSystemCalls.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// Fails the call with the error the seam chose, as the system call would have failed.
int refused(int error)
{
    errno = error;
    return -1;
}

} // namespace

FileSystemCalls& FileSystemCalls::system()
{
    static FileSystemCalls calls;
    return calls;
}

// The plain system lets every call through and leaves a write's size as it is; a test overrides
// this.
int FileSystemCalls::before(Call, size_t&) { return 0; }

int FileSystemCalls::openFolder(const char* path)
{
    size_t none = 0;
    if (const int error = before(Call::OpenFolder, none))
        return refused(error);
    return ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

int FileSystemCalls::statPath(const char* path, struct stat& status)
{
    size_t none = 0;
    if (const int error = before(Call::StatPath, none))
        return refused(error);
    return ::stat(path, &status);
}

int FileSystemCalls::statFolder(int folder, struct stat& status)
{
    size_t none = 0;
    if (const int error = before(Call::StatFolder, none))
        return refused(error);
    return ::fstat(folder, &status);
}

// One before() covers the whole listing, not the calls inside it. `names` is replaced only once
// the folder is open, and a read error midway leaves the entries found so far in it along with the
// -1.
int FileSystemCalls::listFolder(int folder, std::vector<std::string>& names)
{
    size_t none = 0;
    if (const int error = before(Call::ListFolder, none))
        return refused(error);
    // A descriptor of its own, since closedir closes the one it reads.
    const int listed = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listed < 0)
        return -1;
    DIR* const dir = ::fdopendir(listed);
    if (dir == nullptr) {
        ::close(listed);
        return -1;
    }
    names.clear();
    // readdir returns null both at the end and on an error, and sets errno only for the error, so
    // errno has to be zero going in.
    errno = 0;
    while (const dirent* entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names.emplace_back(entry->d_name);
    }
    // Saved before closedir, which may itself change errno.
    const int error = errno;
    ::closedir(dir);
    return error == 0 ? 0 : refused(error);
}

int FileSystemCalls::syncFolder(int folder)
{
    size_t none = 0;
    if (const int error = before(Call::SyncFolder, none))
        return refused(error);
    return ::fsync(folder);
}

int FileSystemCalls::createUnnamed(int folder, mode_t mode)
{
    size_t none = 0;
    if (const int error = before(Call::CreateUnnamed, none))
        return refused(error);
#if defined(O_TMPFILE)
    return ::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
#else
    static_cast<void>(folder);
    static_cast<void>(mode);
    return refused(EOPNOTSUPP);
#endif
}

int FileSystemCalls::createNamed(int folder, const char* name, mode_t mode)
{
    size_t none = 0;
    if (const int error = before(Call::CreateNamed, none))
        return refused(error);
    // O_EXCL makes the creation fail on a taken name instead of opening, and then overwriting,
    // what another writer has there.
    return ::openat(folder, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
}

int FileSystemCalls::openEntry(int folder, const char* name)
{
    size_t none = 0;
    if (const int error = before(Call::OpenEntry, none))
        return refused(error);
    // Never blocks on a FIFO someone named like a temporary, nor makes a terminal ours.
    return ::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

int FileSystemCalls::statEntry(int folder, const char* name, struct stat& status)
{
    size_t none = 0;
    if (const int error = before(Call::StatEntry, none))
        return refused(error);
    // Reports a link itself rather than what it points to, which is how FileWriter::createFile
    // notices one.
    return ::fstatat(folder, name, &status, AT_SYMLINK_NOFOLLOW);
}

int FileSystemCalls::statFile(int fd, struct stat& status)
{
    size_t none = 0;
    if (const int error = before(Call::Stat, none))
        return refused(error);
    return ::fstat(fd, &status);
}

int FileSystemCalls::lock(int fd)
{
    size_t none = 0;
    if (const int error = before(Call::Lock, none))
        return refused(error);
    // A lock held through another open of the file gives -1 with EWOULDBLOCK at once. The lock
    // belongs to the open file, so it ends when the last descriptor for that open is closed.
    return ::flock(fd, LOCK_EX | LOCK_NB);
}

int FileSystemCalls::changeMode(int fd, mode_t mode)
{
    size_t none = 0;
    if (const int error = before(Call::ChangeMode, none))
        return refused(error);
    return ::fchmod(fd, mode);
}

ssize_t FileSystemCalls::write(int fd, const void* data, size_t size)
{
    // `size` itself goes to before(), not a dummy as elsewhere, so a lowered value reaches the
    // real write and the caller sees a short count.
    if (const int error = before(Call::Write, size))
        return refused(error);
    return ::write(fd, data, size);
}

int FileSystemCalls::directWrites(int fd, bool direct)
{
    size_t none = 0;
    if (const int error = before(Call::DirectWrites, none))
        return refused(error);
#if defined(O_DIRECT)
    // F_SETFL replaces the whole set of status flags, so the current ones are read first and only
    // O_DIRECT is changed.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0)
        return -1;
    return ::fcntl(fd, F_SETFL, direct ? flags | O_DIRECT : flags & ~O_DIRECT);
#else
    static_cast<void>(fd);
    // Without O_DIRECT writes are never direct, so switching it off succeeds and only switching it
    // on is refused.
    return direct ? refused(EINVAL) : 0;
#endif
}

int FileSystemCalls::startWriteBack(int fd)
{
    size_t none = 0;
    if (const int error = before(Call::StartWriteBack, none))
        return refused(error);
#if defined(__linux__)
    // Offset 0 with length 0 means from the start to the file's end. This neither waits nor makes
    // anything durable; syncData is still needed for that.
    return ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
#else
    static_cast<void>(fd);
    return 0;
#endif
}

int FileSystemCalls::syncData(int fd)
{
    size_t none = 0;
    if (const int error = before(Call::SyncData, none))
        return refused(error);
    return ::fdatasync(fd);
}

int FileSystemCalls::linkUnnamed(int fd, int folder, const char* name)
{
    size_t none = 0;
    if (const int error = before(Call::LinkUnnamed, none))
        return refused(error);
    // Through /proc, as linkat's AT_EMPTY_PATH needs a capability that a user's process lacks.
    char path[64];
    // The longest result, 14 characters of path and at most 11 for an int, fits the 64 bytes with
    // its terminator.
    std::snprintf(path, sizeof path, "/proc/self/fd/%d", fd);
    // The /proc entry is a symbolic link, so AT_SYMLINK_FOLLOW is what makes the new name refer to
    // the open file instead of to that link.
    return ::linkat(AT_FDCWD, path, folder, name, AT_SYMLINK_FOLLOW);
}

int FileSystemCalls::rename(int folder, const char* from, const char* to)
{
    size_t none = 0;
    if (const int error = before(Call::Rename, none))
        return refused(error);
    // Replaces an existing `to` in one step, unlike linkUnnamed, which fails on a taken name.
    return ::renameat(folder, from, folder, to);
}

int FileSystemCalls::remove(int folder, const char* name)
{
    size_t none = 0;
    if (const int error = before(Call::Remove, none))
        return refused(error);
    return ::unlinkat(folder, name, 0);
}

int FileSystemCalls::close(int fd)
{
    size_t none = 0;
    if (const int error = before(Call::Close, none))
        return refused(error);
    return ::close(fd);
}

bool FileSystemCalls::canLinkUnnamed()
{
    // Asked once per process and remembered; X_OK on a folder is the right to look names up in it.
    static const bool linkable = ::access("/proc/self/fd", X_OK) == 0;
    return linkable;
}
