#include "AtomicFile.h"

#include "ComponentError.h"
#include "EncodingBuffer.h"
#include "FileSystemCalls.h"
#include "PartialFileName.h"
#include "SaveFailure.h"
#include "TargetFolder.h"

#include <QDir>
#include <cerrno>
#include <cstdint>
#include <sys/stat.h>

namespace {

// As an ordinary new file: what the umask leaves of read and write for everyone.
constexpr mode_t kNewFileMode = 0666;
// Tries at another random name when one is taken; a folder in which this many are taken in a row
// is not one a save can work in.
constexpr int kNameAttempts = 100;
// Files from this size on are written past the page cache: the kernel's zeroing of a new file's
// pages took longer than the disk's writing of them (ext4 on a virtual disk: 137 MB/s through
// the cache, 980 MB/s direct). Smaller ones are a few pages, for which the disk's wait per
// direct write would cost more than it saves.
constexpr size_t kDirectFrom = size_t { 1 } << 20;
constexpr size_t kBlock = EncodingBuffer::kAlignment;

bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

} // namespace

AtomicFile::AtomicFile(FileSystemCalls& calls, std::shared_ptr<TargetFolder> folder, std::string name,
    QString path, const struct stat* existing)
    : m_calls(calls)
    , m_folder(std::move(folder))
    , m_name(std::move(name))
    , m_path(std::move(path))
{
    if (existing) {
        if (S_ISDIR(existing->st_mode))
            throw ComponentError(ErrorNumber::FileAccess,
                QStringLiteral("A folder is in the way of the file: %1")
                    .arg(QDir::toNativeSeparators(m_path)));
        m_replaces = true;
        m_oldMode = existing->st_mode & 07777;
    }
    if (!createUnnamed())
        createNamed();
    // The file it replaces keeps its permissions, as an edited file would.
    if (m_replaces)
        static_cast<void>(m_calls.changeMode(m_fd, m_oldMode));
}

AtomicFile::~AtomicFile()
{
    if (m_fd < 0)
        return;
    if (!m_partial.empty())
        m_calls.remove(m_folder->fd(), m_partial.c_str());
    m_calls.close(m_fd);
}

bool AtomicFile::createUnnamed()
{
    if (!FileSystemCalls::canLinkUnnamed())
        return false;
    m_fd = m_calls.createUnnamed(m_folder->fd(), kNewFileMode);
    if (m_fd < 0) {
        const int error = errno;
        if (error == EOPNOTSUPP || error == EISDIR || error == EINVAL)
            return false;
        fail(QStringLiteral("Cannot create the file"), error);
    }
    // Locked before it has a name, so that no sweep ever takes it for a dead writer's.
    m_calls.lock(m_fd);
    return true;
}

void AtomicFile::createNamed()
{
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const std::string partial = PartialFileName::forTarget(m_name);
        const int fd = m_calls.createNamed(m_folder->fd(), partial.c_str(), kNewFileMode);
        if (fd < 0) {
            const int error = errno;
            if (error == EEXIST)
                continue;
            fail(QStringLiteral("Cannot create the file"), error);
        }
        // A sweep that read the name in the moment before the lock may hold the lock and remove
        // the file; the name is then taken anew. A file system without locks leaves it unlocked,
        // and a sweep there cannot take the lock either.
        const bool busy = m_calls.lock(fd) != 0 && errno == EWOULDBLOCK;
        struct stat opened { };
        struct stat named { };
        if (!busy && m_calls.statFile(fd, opened) == 0
            && m_calls.statEntry(m_folder->fd(), partial.c_str(), named) == 0 && sameFile(opened, named)) {
            m_fd = fd;
            m_partial = partial;
            return;
        }
        m_calls.close(fd);
    }
    fail(QStringLiteral("Cannot create the file"), EEXIST);
}

void AtomicFile::write(const char* data, size_t size)
{
    const size_t direct = directPart(data, size);
    if (direct > 0 && m_calls.directWrites(m_fd, true) == 0) {
        const size_t written = writeDirect(data, direct);
        data += written;
        size -= written;
        if (m_calls.directWrites(m_fd, false) != 0) {
            const int error = errno;
            fail(QStringLiteral("Cannot write the image"), error);
        }
    }
    writeAll(data, size);
}

size_t AtomicFile::directPart(const char* data, size_t size) const
{
    const bool aligned = reinterpret_cast<uintptr_t>(data) % kBlock == 0 && m_written % kBlock == 0;
    return aligned && size >= kDirectFrom ? size / kBlock * kBlock : 0;
}

size_t AtomicFile::writeDirect(const char* data, size_t size)
{
    size_t done = 0;
    while (done < size) {
        const ssize_t written = m_calls.write(m_fd, data + done, size - done);
        if (written < 0 && errno == EINTR)
            continue;
        // A file system that took the flag but not these blocks: the page cache takes the rest,
        // and reports any failure of its own.
        if (written < 0 && errno == EINVAL)
            break;
        if (written <= 0) {
            const int error = written < 0 ? errno : ENOSPC;
            fail(QStringLiteral("Cannot write the image"), error);
        }
        done += static_cast<size_t>(written);
        m_written += static_cast<size_t>(written);
        // A short write that ends inside a block leaves the rest unaligned.
        if (done % kBlock != 0)
            break;
    }
    return done;
}

void AtomicFile::writeAll(const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t written = m_calls.write(m_fd, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            // A write that takes nothing and reports nothing has no room to give.
            const int error = written < 0 ? errno : ENOSPC;
            fail(QStringLiteral("Cannot write the image"), error);
        }
        data += written;
        size -= static_cast<size_t>(written);
        m_written += static_cast<size_t>(written);
    }
}

void AtomicFile::startWriteBack()
{
    // Only a head start for syncData, which reports any failure.
    static_cast<void>(m_calls.startWriteBack(m_fd));
}

void AtomicFile::syncData()
{
    if (m_calls.syncData(m_fd) != 0) {
        const int error = errno;
        fail(QStringLiteral("Cannot write the image"), error);
    }
}

void AtomicFile::commit()
{
    if (!m_partial.empty()) {
        if (m_calls.rename(m_folder->fd(), m_partial.c_str(), m_name.c_str()) != 0) {
            const int error = errno;
            fail(QStringLiteral("Cannot put the file in place"), error);
        }
    } else if (m_replaces || m_calls.linkUnnamed(m_fd, m_folder->fd(), m_name.c_str()) != 0) {
        // A new file that someone else made meanwhile is replaced as an old one would be.
        if (const int error = errno; !m_replaces && error != EEXIST)
            fail(QStringLiteral("Cannot put the file in place"), error);
        replaceFromUnnamed();
    }
    m_partial.clear();
    m_calls.close(m_fd);
    m_fd = -1;
}

// A name cannot be linked over another, so the file gets a temporary name, which the rename then
// moves over the target in one step.
void AtomicFile::replaceFromUnnamed()
{
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const std::string partial = PartialFileName::forTarget(m_name);
        if (m_calls.linkUnnamed(m_fd, m_folder->fd(), partial.c_str()) != 0) {
            const int error = errno;
            if (error == EEXIST)
                continue;
            fail(QStringLiteral("Cannot put the file in place"), error);
        }
        m_partial = partial;
        if (m_calls.rename(m_folder->fd(), partial.c_str(), m_name.c_str()) != 0) {
            const int error = errno;
            fail(QStringLiteral("Cannot put the file in place"), error);
        }
        return;
    }
    fail(QStringLiteral("Cannot put the file in place"), EEXIST);
}

void AtomicFile::fail(const QString& what, int systemError) const
{
    SaveFailure::raise(what, systemError, m_path);
}
