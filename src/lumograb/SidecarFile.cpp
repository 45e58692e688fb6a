#include "SidecarFile.h"

#include "OpenFileCheck.h"
#include "SaveFailure.h"
#include "SetRecord.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int openFlags(SidecarPolicy policy)
{
    const int always = O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC;
    switch (policy) {
    case SidecarPolicy::New:
        return always | O_EXCL;
    case SidecarPolicy::Overwrite:
        return always | O_TRUNC;
    case SidecarPolicy::Append:
        break;
    }
    return always;
}

} // namespace

SidecarFile::SidecarFile(const QString& path, SidecarPolicy policy)
    : m_path(path)
    , m_descriptor(::open(QFile::encodeName(path).constData(), openFlags(policy), 0666))
{
    const int error = errno;
    if (m_descriptor < 0)
        SaveFailure::raise(QStringLiteral("Cannot create the sidecar"), error, m_path);
    // The earlier series' lines are whole (EarlierSidecar read the last one), so a failing line is
    // cut back to where they end.
    struct stat info { };
    if (::fstat(m_descriptor, &info) != 0) {
        const int statError = errno;
        ::close(m_descriptor);
        m_descriptor = -1;
        SaveFailure::raise(QStringLiteral("Cannot read the size of the sidecar"), statError, m_path);
    }
    m_size = info.st_size;
}

SidecarFile::~SidecarFile()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

// Written straight to the descriptor, never through a buffer that could hold half a line.
void SidecarFile::append(const SetRecord& record)
{
    const QByteArray line = sidecarLine(record);
    const QString what = QStringLiteral("Cannot write the line of set %1").arg(record.set);
    qsizetype written = 0;
    while (written < line.size()) {
        const ssize_t n
            = ::write(m_descriptor, line.constData() + written, static_cast<size_t>(line.size() - written));
        const int error = errno;
        if (n > 0) {
            written += n;
            continue;
        }
        if (n < 0 && error == EINTR)
            continue;
        // A regular file takes no bytes without an error only when it has no room for them.
        cutBack(what, n < 0 ? error : ENOSPC);
    }
    m_size += static_cast<off_t>(line.size());
}

// The part of the line that went to the file is cut off, so that the file ends with its last whole
// line; then the failure is reported with the write's reason, and the cut's when it failed too.
void SidecarFile::cutBack(const QString& what, int systemError)
{
    if (::ftruncate(m_descriptor, m_size) != 0) {
        const int error = errno;
        SaveFailure::raise(
            QStringLiteral("%1 (%2), nor cut its part off again").arg(what, SaveFailure::reason(systemError)),
            error, m_path);
    }
    // The cut is as durable as the lines before it; when this fails, the write's reason matters more.
    static_cast<void>(::fdatasync(m_descriptor));
    SaveFailure::raise(what, systemError, m_path);
}

void SidecarFile::sync()
{
    if (::fdatasync(m_descriptor) == 0)
        return;
    const int error = errno;
    SaveFailure::raise(QStringLiteral("Cannot sync the sidecar"), error, m_path);
}

QString SidecarFile::whyGone() const { return whyNoLongerAt(m_descriptor, m_path); }
