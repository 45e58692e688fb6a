/*
 * Produces disk faults with real system calls, so a save meets the kernel's own errors, and reads
 * back what is left. Failed calls are reported as GoogleTest failures, not to the caller.
 */
#include "DiskFaults.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// ASSERT_* needs a void function and leaves only this one; the calling test runs on unless it
// checks for fatal failures.
void DiskFaults::fill(const QString& fillerPath, int64_t spareBytes)
{
    const int fd
        = ::open(QFile::encodeName(fillerPath).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0) << std::strerror(errno);
    const std::vector<char> block(65536, 'f');
    int64_t size = 0;
    for (;;) {
        const ssize_t written = ::write(fd, block.data(), block.size());
        if (written <= 0)
            break;
        // The last write may be short, so the bytes really written are counted, not whole blocks.
        size += written;
    }
    ASSERT_EQ(errno, ENOSPC) << std::strerror(errno);
    const int64_t page = ::sysconf(_SC_PAGESIZE);
    // With 4096-byte pages, 5000 spare bytes become 8192, and 0 stays 0, which leaves the file
    // system full.
    const int64_t spare = (spareBytes + page - 1) / page * page;
    ASSERT_GE(size, spare);
    ASSERT_EQ(::ftruncate(fd, size - spare), 0) << std::strerror(errno);
    ::close(fd);
}

QString DiskFaults::makeReadOnly(const QString& mountPoint, const QString& folder)
{
    if (::geteuid() == 0) {
        EXPECT_EQ(::mount(nullptr, QFile::encodeName(mountPoint).constData(), nullptr, MS_REMOUNT | MS_RDONLY,
                      nullptr),
            0)
            << std::strerror(errno);
        return QString::fromLocal8Bit(std::strerror(EROFS));
    }
    EXPECT_EQ(::chmod(QFile::encodeName(folder).constData(), 0555), 0) << std::strerror(errno);
    return QString::fromLocal8Bit(std::strerror(EACCES));
}

QStringList DiskFaults::entries(const QString& folder)
{
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
}

QByteArray DiskFaults::contentOf(const QString& path)
{
    // A file that cannot be opened and an empty one both give an empty array.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
