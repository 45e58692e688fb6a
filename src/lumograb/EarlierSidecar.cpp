/*
 * Decides, before a series starts, which number its first set takes, and throws GrabFailure when
 * the sidecar in the way rules the series out. firstSet() looks at the path and the policy; only
 * for Append does it go on to lastSetOf(), which opens the file, has lastLine() fetch the end of
 * it and takes the set number from that line's JSON. Nothing here changes the file.
 */
#include "EarlierSidecar.h"

#include "GrabExitStatus.h"
#include "GrabFailure.h"
#include "SaveFailure.h"

#include <QByteArray>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString quoted(const QString& text) { return QLatin1Char('"') + text + QLatin1Char('"'); }

// Throws, so the checks below need no return after it and the code behind them can rely on what
// they tested.
[[noreturn]] void refuse(const QString& path, const QString& why)
{
    throw GrabFailure(GrabExitStatus::SidecarRefused,
        QStringLiteral("--append cannot continue the sidecar %1: %2").arg(quoted(path), why));
}

// The file's last line without its newline, read from its end alone: a sidecar of a long series
// runs to hundreds of megabytes.
QByteArray lastLine(const QString& path, int descriptor, off_t size)
{
    // A file of 3 MiB with the limit of 1 MiB is read from offset 2 MiB; a file smaller than the
    // limit is read whole.
    const off_t window = std::min<off_t>(size, EarlierSidecar::kLastLineLimit);
    QByteArray tail(static_cast<qsizetype>(window), '\0');
    qsizetype read = 0;
    while (read < tail.size()) {
        // pread may deliver less than asked for, so each pass continues behind the bytes already
        // read.
        const ssize_t n = ::pread(descriptor, tail.data() + read, static_cast<size_t>(tail.size() - read),
            size - window + static_cast<off_t>(read));
        // Copied at once, because later calls may change errno; it means something only when n is
        // negative.
        const int error = errno;
        if (n < 0 && error == EINTR)
            continue;
        // Zero bytes means the file ended before the size taken earlier. No errno goes with that,
        // so EIO stands in.
        if (n <= 0)
            refuse(
                path, QStringLiteral("it cannot be read (%1)").arg(SaveFailure::reason(n < 0 ? error : EIO)));
        read += n;
    }
    if (!tail.endsWith('\n'))
        refuse(path, QStringLiteral("its last line is cut short (the file does not end with a newline)"));
    tail.chop(1);
    // The closing newline had to go first, or it would be the one found here. "a\nb" has its
    // newline at 1, so the line starts at 2; with no newline the result is -1 + 1 = 0, the whole
    // tail.
    const qsizetype start = tail.lastIndexOf('\n') + 1;
    // No newline in a window that starts inside the file means that the beginning of the line was
    // not read.
    if (start == 0 && window < size)
        refuse(path,
            QStringLiteral("its last line is longer than %1 bytes").arg(EarlierSidecar::kLastLineLimit));
    return tail.mid(start);
}

// Closed on every way out, refusals included.
struct ReadDescriptor {
    explicit ReadDescriptor(const QString& path)
        : fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC))
    {
    }
    ~ReadDescriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
    ReadDescriptor(const ReadDescriptor&) = delete;
    ReadDescriptor& operator=(const ReadDescriptor&) = delete;
    int fd;
};

// 0 for an empty sidecar: a series stopped before its first set, so numbering starts afresh.
int32_t lastSetOf(const QString& path)
{
    const ReadDescriptor file(path);
    if (file.fd < 0) {
        const int error = errno;
        refuse(path, QStringLiteral("it cannot be opened (%1)").arg(SaveFailure::reason(error)));
    }
    struct stat info { };
    if (::fstat(file.fd, &info) != 0) {
        const int error = errno;
        refuse(path, QStringLiteral("it cannot be read (%1)").arg(SaveFailure::reason(error)));
    }
    // fstat describes what the path led to, so a link to a regular file passes.
    if (!S_ISREG(info.st_mode))
        refuse(path, QStringLiteral("it is not a regular file"));
    if (info.st_size == 0)
        return 0;
    const QByteArray line = lastLine(path, file.fd, info.st_size);

    QJsonParseError error {};
    const QJsonDocument document = QJsonDocument::fromJson(line, &error);
    if (error.error != QJsonParseError::NoError)
        refuse(path,
            QStringLiteral("its last line is not valid JSON (%1 at byte %2)")
                .arg(error.errorString(), QString::number(error.offset)));
    // A line that is valid JSON but not an object gives an empty object here, and so no set
    // number.
    const QJsonValue set = document.object().value(QStringLiteral("set"));
    const double number = set.toDouble(-1.0);
    // A whole number that leaves room for the sets to come.
    if (!set.isDouble() || number < 1.0 || number != static_cast<double>(static_cast<int64_t>(number))
        || number >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        refuse(path, QStringLiteral("its last line has no set number"));
    // 12 is accepted and 12.5 is refused, as is 2147483647, because firstSet() adds one to the
    // result.
    return static_cast<int32_t>(number);
}

} // namespace

int32_t EarlierSidecar::firstSet(const QString& path, SidecarPolicy policy)
{
    struct stat info { };
    // lstat: a link that points nowhere is something in the way too.
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0) {
        const int error = errno;
        // Nothing at the path: the policy does not matter, and even Append starts at 1.
        if (error == ENOENT)
            return 1;
        throw GrabFailure(GrabExitStatus::SaveFailed,
            QStringLiteral("the sidecar %1 cannot be reached: %2")
                .arg(quoted(path), SaveFailure::reason(error)));
    }
    switch (policy) {
    case SidecarPolicy::New:
        throw GrabFailure(GrabExitStatus::SidecarRefused,
            QStringLiteral("the sidecar %1 of an earlier series exists; --append adds to it, --overwrite "
                           "replaces it")
                .arg(quoted(path)));
    // Only the number is settled here; the old file is left as it is.
    case SidecarPolicy::Overwrite:
        return 1;
    case SidecarPolicy::Append:
        break;
    }
    return lastSetOf(path) + 1;
}
