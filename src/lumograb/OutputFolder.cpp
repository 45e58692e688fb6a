/*
 * Checks a save folder by its name before a run, then holds it open for a series. require() works
 * on the path alone and keeps nothing; the constructor opens a descriptor that sync() and
 * whyGone() both use, so they ask about the folder that was opened, even if its path has since
 * been renamed. Each failing call's errno is copied first, since building a message may change it.
 */
#include "OutputFolder.h"

#include "GrabExitStatus.h"
#include "GrabFailure.h"
#include "OpenFileCheck.h"
#include "SaveFailure.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString quoted(const QString& text)
{
    return QLatin1Char('"') + QDir::toNativeSeparators(text) + QLatin1Char('"');
}

} // namespace

// Asks in the order existence, kind, permission, so that the message names the first thing wrong.
void OutputFolder::require(const QString& folder)
{
    const QByteArray name = QFile::encodeName(folder);
    struct stat info { };
    if (stat(name.constData(), &info) != 0) {
        const int error = errno;
        throw GrabFailure(GrabExitStatus::SaveFailed,
            error == ENOENT ? QStringLiteral("the folder %1 of --save does not exist").arg(quoted(folder))
                            : QStringLiteral("the folder %1 of --save cannot be reached: %2")
                                  .arg(quoted(folder), SaveFailure::reason(error)));
    }
    // stat() follows symbolic links, so a link to a folder passes.
    if (!S_ISDIR(info.st_mode))
        throw GrabFailure(GrabExitStatus::SaveFailed,
            QStringLiteral("the folder %1 of --save is not a folder").arg(quoted(folder)));
    // access() also tells a read-only file system, which permissions do not show and which stops
    // even root.
    if (access(name.constData(), W_OK | X_OK) != 0) {
        const int error = errno;
        throw GrabFailure(GrabExitStatus::SaveFailed,
            QStringLiteral("the folder %1 of --save cannot be written into: %2")
                .arg(quoted(folder), SaveFailure::reason(error)));
    }
}

QString OutputFolder::of(const QString& savePath) { return QFileInfo(savePath).path(); }

OutputFolder::OutputFolder(const QString& folder)
    : m_path(folder)
    , m_descriptor(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
{
    // Means something only when the descriptor is negative; a successful open() leaves errno as it
    // was.
    const int error = errno;
    if (m_descriptor < 0)
        SaveFailure::raise(QStringLiteral("Cannot open the folder"), error, m_path);
}

OutputFolder::~OutputFolder()
{
    // A constructor that throws never gets here, as its object was not completed.
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

void OutputFolder::sync()
{
    if (::fsync(m_descriptor) == 0)
        return;
    const int error = errno;
    SaveFailure::raise(QStringLiteral("Cannot sync the folder"), error, m_path);
}

QString OutputFolder::whyGone() const { return whyNoLongerAt(m_descriptor, m_path); }
