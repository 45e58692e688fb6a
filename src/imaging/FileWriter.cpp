#include "FileWriter.h"

#include "ComponentError.h"
#include "FrameImages.h"
#include "ImageFileFormat.h"
#include "LumoImage.h"

#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>

namespace {

[[noreturn]] void fail(int32_t number, const QString& what, const QString& path)
{
    throw ComponentError(number, QStringLiteral("%1: %2").arg(what, QDir::toNativeSeparators(path)));
}

int32_t numberOf(QFileDevice::FileError error)
{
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

} // namespace

void FileWriter::FilePath(const QString& path) { m_path = path; }

void FileWriter::SaveImage(LumoImage& image)
{
    checkTarget();
    const auto frame = image.frame();
    const QImage picture = frame ? toQImage(*frame) : QImage();
    if (picture.isNull())
        fail(ErrorNumber::InternalError, QStringLiteral("The image holds no consistent picture to save"), m_path);
    write(picture);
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

void FileWriter::write(const QImage& image) const
{
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        fail(numberOf(file.error()), QStringLiteral("Cannot create the file (%1)").arg(file.errorString()), m_path);
    QImageWriter writer(&file, imageFileFormatFor(m_path));
    // The uncommitted QSaveFile discards its temporary file when it goes out of scope.
    if (!writer.write(image)) {
        const QString reason = file.error() != QFileDevice::NoError ? file.errorString() : writer.errorString();
        fail(numberOf(file.error()), QStringLiteral("Cannot write the image (%1)").arg(reason), m_path);
    }
    if (!file.commit())
        fail(numberOf(file.error()), QStringLiteral("Cannot complete the file (%1)").arg(file.errorString()), m_path);
}
