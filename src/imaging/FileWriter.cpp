#include "FileWriter.h"

#include "AtomicFile.h"
#include "ComponentError.h"
#include "EncodingBuffer.h"
#include "FileSystemCalls.h"
#include "FrameImages.h"
#include "ImageFileFormat.h"
#include "LumoImage.h"
#include "SaveFailure.h"
#include "TargetFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <algorithm>
#include <cerrno>
#include <exception>
#include <sys/stat.h>

namespace {

[[noreturn]] void fail(int32_t number, const QString& what, const QString& path)
{
    throw ComponentError(number, QStringLiteral("%1: %2").arg(what, QDir::toNativeSeparators(path)));
}

// Encoded in memory first, so that the file gets one large write instead of one per 16 KiB of a
// file buffer; the kernel's fixed cost per write dominated the saving of small images.
void encode(const QImage& image, const QByteArray& format, const QString& path, EncodingBuffer& buffer)
{
    buffer.restart(static_cast<size_t>(image.sizeInBytes()) + 2048);
    QImageWriter writer(&buffer, format);
    if (!writer.write(image))
        fail(ErrorNumber::InternalError,
            QStringLiteral("Cannot encode the image (%1)").arg(writer.errorString()), path);
}

// The file a link names is the one written, as an editor would write it; a dangling link names
// the file to be made.
QString linkedFile(const QString& link)
{
    QFileInfo target(link);
    for (int depth = 0; depth < 40 && target.isSymLink(); ++depth)
        target.setFile(target.symLinkTarget());
    return target.isSymLink() ? link : target.absoluteFilePath();
}

} // namespace

FileWriter::FileWriter()
    : FileWriter(FileSystemCalls::system())
{
}

FileWriter::FileWriter(FileSystemCalls& calls)
    : m_calls(calls)
    , m_sweep(calls)
    , m_encoded(std::make_unique<EncodingBuffer>())
{
}

FileWriter::~FileWriter() = default;

void FileWriter::FilePath(const QString& path) { m_path = path; }

void FileWriter::BeginSet()
{
    m_pending.clear();
    m_setFolders.clear();
    m_inSet = true;
}

void FileWriter::EndSet()
{
    m_inSet = false;
    // Taken out first, so that a failure leaves nothing pending for the next set.
    std::vector<std::unique_ptr<AtomicFile>> pending = std::move(m_pending);
    m_pending.clear();
    m_setFolders.clear();
    putInPlace(std::move(pending));
}

void FileWriter::SaveImage(LumoImage& image)
{
    if (m_path.isEmpty())
        throw ComponentError(ErrorNumber::BadFileName, QStringLiteral("No file path has been set"));
    // The frame is held here until the file is written, since a BMP image may share its planes.
    const auto frame = image.frame();
    const QByteArray format = imageFileFormatFor(m_path);
    std::unique_ptr<AtomicFile> file = createFile();
    const QImage picture = !frame ? QImage() : format == "bmp" ? bmpImage(*frame) : toQImage(*frame);
    if (picture.isNull())
        fail(ErrorNumber::InternalError, QStringLiteral("The image holds no consistent picture to save"),
            m_path);
    encode(picture, format, m_path, *m_encoded);
    file->write(m_encoded->data(), m_encoded->byteCount());
    if (!m_inSet) {
        std::vector<std::unique_ptr<AtomicFile>> alone;
        alone.push_back(std::move(file));
        putInPlace(std::move(alone));
        return;
    }
    // Sent to the disk now, without waiting: the sync at EndSet then finds it done or on its way,
    // and the blocks of every file of the set are allocated before the first sync commits the
    // file system's journal, which the later syncs then need not do again.
    file->startWriteBack();
    m_pending.push_back(std::move(file));
}

std::unique_ptr<AtomicFile> FileWriter::createFile()
{
    QFileInfo target(m_path);
    std::shared_ptr<TargetFolder> folder = folderOf(target.absolutePath());
    std::string name = QFile::encodeName(target.fileName()).toStdString();
    struct stat existing { };
    // What the folder holds under the name: 0 for something, ENOENT for nothing.
    const auto lookUp
        = [&] { return m_calls.statEntry(folder->fd(), name.c_str(), existing) == 0 ? 0 : errno; };
    int missing = lookUp();
    if (missing == 0 && S_ISLNK(existing.st_mode)) {
        target.setFile(linkedFile(m_path));
        folder = folderOf(target.absolutePath());
        name = QFile::encodeName(target.fileName()).toStdString();
        missing = lookUp();
    }
    if (missing != 0 && missing != ENOENT)
        SaveFailure::raise(QStringLiteral("Cannot create the file"), missing, m_path);
    const bool exists = missing == 0;
    return std::make_unique<AtomicFile>(
        m_calls, std::move(folder), std::move(name), m_path, exists ? &existing : nullptr);
}

// Found by its path for every file, so that a file of a set goes where its path leads now, not
// where the set's first file went; the files of a set in one folder share it.
std::shared_ptr<TargetFolder> FileWriter::folderOf(const QString& folderPath)
{
    const QByteArray encodedPath = QFile::encodeName(folderPath);
    struct stat status { };
    if (!m_setFolders.empty() && m_calls.statPath(encodedPath.constData(), status) == 0)
        for (const auto& opened : m_setFolders)
            if (opened->is(status))
                return opened;
    auto folder = std::make_shared<TargetFolder>(m_calls, folderPath);
    m_sweep.before(*folder);
    if (m_inSet)
        m_setFolders.push_back(folder);
    return folder;
}

// Every file's data is synced before any is renamed, so that the renames and the folder syncs come
// after the file system's one journal commit for all of them. A file that fails leaves those
// before it to be put in place; it and those after it are dropped with their temporaries.
void FileWriter::putInPlace(std::vector<std::unique_ptr<AtomicFile>> files)
{
    std::exception_ptr failure;
    size_t ready = 0;
    for (; ready < files.size(); ++ready)
        try {
            files[ready]->syncData();
        } catch (...) {
            failure = std::current_exception();
            break;
        }
    std::vector<std::shared_ptr<TargetFolder>> folders;
    for (size_t i = 0; i < ready; ++i) {
        try {
            files[i]->commit();
        } catch (...) {
            failure = std::current_exception();
            break;
        }
        if (std::find(folders.begin(), folders.end(), files[i]->folder()) == folders.end())
            folders.push_back(files[i]->folder());
    }
    for (const auto& folder : folders)
        try {
            folder->sync();
        } catch (...) {
            if (!failure)
                failure = std::current_exception();
        }
    for (const auto& file : files)
        if (std::find(folders.begin(), folders.end(), file->folder()) == folders.end())
            folders.push_back(file->folder());
    files.clear();
    for (const auto& folder : folders)
        m_sweep.after(*folder, !failure);
    if (failure)
        std::rethrow_exception(failure);
}
