#include "CameraConfigParser.h"

#include "BoardConfig.h"
#include "BoardError.h"
#include "CameraError.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>
#include <QTemporaryFile>

namespace {

const QStringList& knownKeys()
{
    static const QStringList keys { "board/backend", "cameras/channel0", "cameras/channel1",
        "cameras/channel2", "cameras/channel3", "cameras/trigger_line", "power_on/bin_level",
        "power_on/exposure_us", "power_on/offset", "timing/grab_margin_us", "timing/trigger_timeout_us" };
    return keys;
}

// QSettings skips a line that is neither a section, a pair nor a comment; the operator should
// hear about a mistyped line instead, as with the simulated board's files.
int strayLine(const QByteArray& text)
{
    int lineNumber = 0;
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

} // namespace

CameraConfigParser::Result CameraConfigParser::parse(const QString& path)
{
    Result result;
    CameraConfigParser parser(result);
    if (parser.readKeys(path) && parser.readNumbers())
        parser.readCameras();
    return result;
}

bool CameraConfigParser::fail(int32_t code, const QString& reason)
{
    m_result.code = code;
    m_result.reason = reason;
    return false;
}

bool CameraConfigParser::readKeys(const QString& path)
{
    if (path.trimmed().isEmpty())
        return fail(BoardError::NoConfigPath, QStringLiteral("no configuration file given"));
    const QFileInfo info(path);
    if (!info.exists())
        return fail(BoardError::ConfigMissing, QStringLiteral("configuration file not found: %1").arg(path));
    QFile file(path);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly) || file.size() > BoardLimits::kMaxConfigBytes)
        return fail(
            BoardError::ConfigUnreadable, QStringLiteral("configuration file unreadable: %1").arg(path));
    const QByteArray bytes = file.readAll();
    if (const int line = strayLine(bytes))
        return fail(BoardError::ConfigSyntax,
            QStringLiteral("%1 line %2: not a [section] or key=value").arg(path).arg(line));
    // A private copy, so that QSettings' cache never hands back an older version of an edited file.
    QTemporaryFile copy;
    if (!copy.open() || copy.write(bytes) != bytes.size() || !copy.flush())
        return fail(BoardError::ConfigUnreadable,
            QStringLiteral("configuration file %1 could not be buffered").arg(path));
    QSettings settings(copy.fileName(), QSettings::IniFormat);
    if (settings.status() != QSettings::NoError)
        return fail(BoardError::ConfigSyntax, QStringLiteral("%1: syntax error").arg(path));
    for (const QString& key : settings.allKeys()) {
        const QString name = key.toLower();
        if (!knownKeys().contains(name))
            return fail(BoardError::UnknownKey, QStringLiteral("%1: unknown key %2").arg(path, key));
        m_values.append({ name, valueText(settings.value(key)) });
    }
    return true;
}

const QString* CameraConfigParser::text(const QString& key) const
{
    for (const auto& entry : m_values) {
        if (entry.first == key)
            return &entry.second;
    }
    return nullptr;
}

bool CameraConfigParser::number(const QString& key, int64_t low, int64_t high, int64_t& value)
{
    const QString* found = text(key);
    if (!found)
        return true;
    bool ok = false;
    const qlonglong parsed = found->toLongLong(&ok);
    if (!ok)
        return fail(BoardError::BadValue, QStringLiteral("%1=%2 is not a whole number").arg(key, *found));
    if (parsed < low || parsed > high)
        return fail(BoardError::OutOfRange,
            QStringLiteral("%1=%2 is outside %3..%4").arg(key, *found).arg(low).arg(high));
    value = parsed;
    return true;
}

template <typename Int>
bool CameraConfigParser::intKey(const char* key, int64_t low, int64_t high, Int& target)
{
    int64_t value = target;
    if (!number(QString::fromLatin1(key), low, high, value))
        return false;
    target = static_cast<Int>(value);
    return true;
}

bool CameraConfigParser::readNumbers()
{
    CameraConfig& c = m_result.config;
    return intKey("power_on/bin_level", 0, 255, c.binLevel)
        && intKey("power_on/exposure_us", 0, 1000000, c.exposureUs)
        && intKey("power_on/offset", -512, 511, c.offset)
        && intKey("timing/grab_margin_us", 1000, 5000000, c.grabMarginUs)
        && intKey("timing/trigger_timeout_us", 0, 5000000, c.triggerTimeoutUs);
}

bool CameraConfigParser::readCameras()
{
    CameraConfig& c = m_result.config;
    if (const QString* line = text(QStringLiteral("cameras/trigger_line"))) {
        if (line->isEmpty())
            return fail(BoardError::BadValue, QStringLiteral("cameras/trigger_line is empty"));
        c.triggerLine = *line;
    }
    bool any = false;
    for (int slot = 0; slot < CameraConfig::kChannelSlots; ++slot) {
        const QString* id = text(QStringLiteral("cameras/channel%1").arg(slot));
        if (!id || id->isEmpty())
            continue;
        for (int earlier = 0; earlier < slot; ++earlier) {
            if (c.cameras[static_cast<size_t>(earlier)] == *id)
                return fail(CameraError::CameraNamedTwice,
                    QStringLiteral("camera %1 is named for channels %2 and %3")
                        .arg(*id)
                        .arg(earlier)
                        .arg(slot));
        }
        c.cameras[static_cast<size_t>(slot)] = *id;
        any = true;
    }
    if (!any)
        return fail(
            CameraError::NoCameraNamed, QStringLiteral("[cameras] names no camera (channel0 .. channel3)"));
    return true;
}
