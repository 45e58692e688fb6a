#include "IniFileReader.h"

#include "BoardConfig.h"
#include "BoardError.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryFile>

namespace {

// QSettings silently skips a line that is neither a section, a key = value pair nor a comment;
// an operator who mistyped a line should hear about it instead.
int strayLine(const QByteArray& text)
{
    int lineNumber = 0;
    // Editors on Windows begin UTF-8 files with a byte order mark, which QSettings skips too.
    const QByteArray body = text.startsWith("\xEF\xBB\xBF") ? text.mid(3) : text;
    for (const QByteArray& raw : body.split('\n')) {
        ++lineNumber;
        const QByteArray line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(';') || line.startsWith('#') || line.contains('='))
            continue;
        if (line.startsWith('[') && line.endsWith(']'))
            continue;
        return lineNumber;
    }
    return 0;
}

QString valueText(const QVariant& value)
{
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1Char(',')).trimmed();
    return value.toString().trimmed();
}

IniFileContents refused(int32_t code, const QString& reason)
{
    IniFileContents contents;
    contents.code = code;
    contents.reason = reason;
    return contents;
}

} // namespace

IniFileContents readIniFile(const QString& path, const QStringList& knownKeys)
{
    if (path.trimmed().isEmpty())
        return refused(BoardError::NoConfigPath, QStringLiteral("no configuration file given"));
    const QFileInfo info(path);
    if (!info.exists())
        return refused(
            BoardError::ConfigMissing, QStringLiteral("configuration file not found: %1").arg(path));
    QFile file(path);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        return refused(
            BoardError::ConfigUnreadable, QStringLiteral("configuration file unreadable: %1").arg(path));
    if (file.size() > BoardLimits::kMaxConfigBytes)
        return refused(BoardError::ConfigUnreadable,
            QStringLiteral("configuration file larger than %1 bytes: %2")
                .arg(BoardLimits::kMaxConfigBytes)
                .arg(path));
    const QByteArray text = file.readAll();
    if (const int line = strayLine(text))
        return refused(BoardError::ConfigSyntax,
            QStringLiteral("%1 line %2: not a [section] or key=value").arg(path).arg(line));

    // QSettings caches a file by path, size and modification time, so a file edited and reopened
    // within the same second could be read stale; a private copy of the bytes read is parsed instead.
    QTemporaryFile copy;
    if (!copy.open() || copy.write(text) != text.size() || !copy.flush())
        return refused(BoardError::ConfigUnreadable,
            QStringLiteral("configuration file %1 could not be buffered").arg(path));
    QSettings settings(copy.fileName(), QSettings::IniFormat);
    if (settings.status() != QSettings::NoError)
        return refused(BoardError::ConfigSyntax, QStringLiteral("%1: syntax error").arg(path));
    IniFileContents contents;
    for (const QString& key : settings.allKeys()) {
        const QString name = key.toLower();
        if (!knownKeys.contains(name))
            return refused(BoardError::UnknownKey, QStringLiteral("%1: unknown key %2").arg(path, key));
        contents.values.append({ name, valueText(settings.value(key)) });
    }
    return contents;
}
