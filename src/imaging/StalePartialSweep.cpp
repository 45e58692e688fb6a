/*
 * Clears dead writers' leftovers before a save and remembers each folder's state after it. before
 * compares the status taken when the folder was opened with that record and lists the folder only
 * when they differ. after belongs at the end of the save, with the same folder still open, because
 * it reads the status again through its descriptor.
 */
#include "StalePartialSweep.h"

#include "FileSystemCalls.h"
#include "PartialFileName.h"
#include "TargetFolder.h"

#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

bool sameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

} // namespace

StalePartialSweep::StalePartialSweep(FileSystemCalls& calls)
    : m_calls(calls)
{
}

void StalePartialSweep::before(const TargetFolder& folder)
{
    const struct stat& status = folder.status();
    const auto seen = m_seen.find({ status.st_dev, status.st_ino });
    // Inode 0 marks a folder whose status could not be read, so it matches no record and is
    // listed.
    if (status.st_ino != 0 && seen != m_seen.end() && sameTime(seen->second.modified, status.st_mtim)
        && sameTime(seen->second.changed, status.st_ctim) && seen->second.size == status.st_size)
        return;
    removeStale(folder);
}

void StalePartialSweep::after(const TargetFolder& folder, bool saved)
{
    // The status in folder dates from its opening, before the save changed the folder's times, so
    // recording that one would never match next time.
    struct stat status { };
    if (m_calls.statFolder(folder.fd(), status) != 0)
        return;
    const std::pair<dev_t, ino_t> key { status.st_dev, status.st_ino };
    if (saved)
        m_seen[key] = { status.st_mtim, status.st_ctim, status.st_size };
    else
        m_seen.erase(key);
}

void StalePartialSweep::removeStale(const TargetFolder& folder)
{
    std::vector<std::string> names;
    if (m_calls.listFolder(folder.fd(), names) != 0)
        return;
    for (const std::string& name : names) {
        if (!PartialFileName::isPartial(name))
            continue;
        const int fd = m_calls.openEntry(folder.fd(), name.c_str());
        if (fd < 0)
            continue;
        struct stat opened { };
        struct stat named { };
        // Only a regular file whose lock is free, and still the one under that name: a writer
        // that finishes meanwhile renames it away, and its name never comes back.
        if (m_calls.statFile(fd, opened) == 0 && S_ISREG(opened.st_mode) && m_calls.lock(fd) == 0
            && m_calls.statEntry(folder.fd(), name.c_str(), named) == 0 && named.st_dev == opened.st_dev
            && named.st_ino == opened.st_ino)
            m_calls.remove(folder.fd(), name.c_str());
        // Closing gives up the lock taken above, so it comes after the removal.
        m_calls.close(fd);
    }
}
