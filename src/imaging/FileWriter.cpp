#include "FileWriter.h"

#include "ComponentError.h"
#include "FrameImages.h"
#include "ImageFileFormat.h"
#include "LumoImage.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>

namespace {

[[noreturn]] void fail(int32_t number, const QString& what, const QString& path)
{
    throw ComponentError(number, QStringLiteral("%1: %2").arg(what, QDir::toNativeSeparators(path)));
}

int32_t numberOf(QFileDevice::FileError error, int systemError = 0)
{
    // Qt reports a full disk as a plain write error; the system's code tells it apart.
    if (systemError == ENOSPC || systemError == EDQUOT)
        return ErrorNumber::DiskFull;
    switch (error) {
    case QFileDevice::PermissionsError:
        return ErrorNumber::PermissionDenied;
    case QFileDevice::ResourceError:
        return ErrorNumber::DiskFull;
    case QFileDevice::WriteError:
        return ErrorNumber::DeviceIO;
    default:
        return ErrorNumber::FileAccess;
    }
}

// Qt's device error text is often "Unknown error" after a failed write; the system's text is not.
// A short write (the file size limit, a disk filling up midway) leaves Qt's error unset, while
// errno, cleared before the call, still holds the system's reason.
[[noreturn]] void failWriting(
    const QString& what, const QSaveFile& file, const QString& qtReason, int systemError)
{
    const QString reason = systemError != 0 ? QString::fromLocal8Bit(std::strerror(systemError)) : qtReason;
    fail(numberOf(file.error(), systemError), QStringLiteral("%1 (%2)").arg(what, reason), file.fileName());
}

void commit(QSaveFile& file)
{
    errno = 0;
    if (!file.commit())
        failWriting(QStringLiteral("Cannot complete the file"), file, file.errorString(), errno);
}

// Starts the disk writing the file's data now, without waiting: the sync at EndSet then finds it
// done or on its way, and the blocks of every file of the set are allocated before the first
// sync commits the file system's journal, which the later syncs then need not do again.
void startWriteback(QSaveFile& file)
{
#if defined(__linux__)
    static_cast<void>(::sync_file_range(file.handle(), 0, 0, SYNC_FILE_RANGE_WRITE));
#else
    static_cast<void>(file);
#endif
}

} // namespace

FileWriter::FileWriter() = default;
FileWriter::~FileWriter() = default;

void FileWriter::FilePath(const QString& path) { m_path = path; }

void FileWriter::BeginSet()
{
    m_pending.clear();
    m_inSet = true;
}

void FileWriter::EndSet()
{
    m_inSet = false;
    // Taken out first, so that a failing commit leaves nothing pending: the files after it are
    // discarded with their temporaries.
    const auto pending = std::move(m_pending);
    m_pending.clear();
    for (const auto& file : pending)
        commit(*file);
}

void FileWriter::SaveImage(LumoImage& image)
{
    checkTarget();
    // The frame is held here until the file is written, since a BMP image may share its planes.
    const auto frame = image.frame();
    const QByteArray format = imageFileFormatFor(m_path);
    const QImage picture = !frame ? QImage() : format == "bmp" ? bmpImage(*frame) : toQImage(*frame);
    if (picture.isNull())
        fail(ErrorNumber::InternalError, QStringLiteral("The image holds no consistent picture to save"),
            m_path);
    write(picture, format);
}

void FileWriter::checkTarget() const
{
    if (m_path.isEmpty())
        throw ComponentError(ErrorNumber::BadFileName, QStringLiteral("No file path has been set"));
    const QFileInfo target(m_path);
    if (!target.absoluteDir().exists())
        fail(ErrorNumber::PathNotFound, QStringLiteral("Path not found"), target.absolutePath());
    if (target.isDir())
        fail(ErrorNumber::FileAccess, QStringLiteral("A folder is in the way of the file"), m_path);
}

void FileWriter::write(const QImage& image, const QByteArray& format)
{
    auto file = std::make_unique<QSaveFile>(m_path);
    if (!file->open(QIODevice::WriteOnly))
        fail(numberOf(file->error()), QStringLiteral("Cannot create the file (%1)").arg(file->errorString()),
            m_path);
    // Encoded in memory first, so that the file gets one large write instead of one per 16 KiB
    // of Qt's file buffer; the kernel's fixed cost per write dominated the saving of small images.
    QByteArray encoded;
    encoded.reserve(static_cast<qsizetype>(image.sizeInBytes()) + 2048);
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (!writer.write(image))
        fail(ErrorNumber::InternalError,
            QStringLiteral("Cannot encode the image (%1)").arg(writer.errorString()), m_path);
    // The uncommitted QSaveFile discards its temporary file when it goes out of scope.
    errno = 0;
    if (file->write(encoded) != encoded.size())
        failWriting(QStringLiteral("Cannot write the image"), *file, file->errorString(), errno);
    if (!m_inSet) {
        commit(*file);
        return;
    }
    errno = 0;
    if (!file->flush())
        failWriting(QStringLiteral("Cannot write the image"), *file, file->errorString(), errno);
    startWriteback(*file);
    m_pending.push_back(std::move(file));
}
