/*
 * Owns one folder descriptor from construction to destruction. The status is read once, right
 * after opening, and is not refreshed by later changes in the folder.
 */
#include "TargetFolder.h"

#include "FileSystemCalls.h"
#include "SaveFailure.h"

#include <QFile>
#include <cerrno>

TargetFolder::TargetFolder(FileSystemCalls& calls, const QString& path)
    : m_calls(calls)
    , m_path(path)
{
    m_fd = m_calls.openFolder(QFile::encodeName(path).constData());
    if (m_fd < 0) {
        // Copied at once, since building the message may change errno.
        const int error = errno;
        SaveFailure::raise(error == ENOENT || error == ENOTDIR ? QStringLiteral("Path not found")
                                                               : QStringLiteral("Cannot open the folder"),
            error, path);
    }
    // A failed stat does not stop the save: the zeroed status has inode 0, for which is() answers
    // false.
    if (m_calls.statFolder(m_fd, m_status) != 0)
        m_status = {};
}

TargetFolder::~TargetFolder() { m_calls.close(m_fd); }

void TargetFolder::sync()
{
    if (m_calls.syncFolder(m_fd) == 0)
        return;
    const int error = errno;
    if (error != EINVAL && error != ENOTSUP)
        SaveFailure::raise(QStringLiteral("Cannot make the new names in the folder durable"), error, m_path);
}
