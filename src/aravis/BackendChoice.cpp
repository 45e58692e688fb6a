/*
 * Reads from a configuration file which board backend to use. read() copies the file's bytes,
 * looks for the backend key and lets fromWord() translate its value. A missing, oversized or
 * unreadable file, or one without the key, gives the default result: simulated, with code 0.
 */
#include "BackendChoice.h"

#include "BoardConfig.h"
#include "CameraError.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryFile>

bool BackendChoice::fromWord(const QString& word, Backend& backend)
{
    // Case and outer spaces do not count, so " Aravis " selects Aravis. An unknown word leaves
    // backend untouched.
    const QString lower = word.trimmed().toLower();
    if (lower.isEmpty() || lower == QLatin1String("simulated"))
        backend = Backend::Simulated;
    else if (lower == QLatin1String("aravis"))
        backend = Backend::Aravis;
    else
        return false;
    return true;
}

BackendChoice::Result BackendChoice::read(const QString& path)
{
    Result result;
    QFile file(path);
    if (path.trimmed().isEmpty() || !QFileInfo(path).isFile() || file.size() > BoardLimits::kMaxConfigBytes
        || !file.open(QIODevice::ReadOnly))
        return result;
    const QByteArray bytes = file.readAll();
    // Parsed from a private copy: QSettings' cache could otherwise answer for an older version.
    QTemporaryFile copy;
    // Flushed because QSettings opens the copy by name and would miss bytes still buffered here.
    if (!copy.open() || copy.write(bytes) != bytes.size() || !copy.flush())
        return result;
    QSettings settings(copy.fileName(), QSettings::IniFormat);
    for (const QString& key : settings.allKeys()) {
        // Compared in lower case, so [Board] Backend is found too.
        if (key.toLower() != QLatin1String("board/backend"))
            continue;
        const QString word = settings.value(key).toString();
        if (!fromWord(word, result.backend)) {
            result.code = CameraError::UnknownBackend;
            result.reason = QStringLiteral("[board] backend=%1: use simulated or aravis").arg(word);
        }
    }
    return result;
}
