#include "CameraConfigParser.h"

#include "BoardConfig.h"
#include "BoardError.h"
#include "CameraError.h"
#include "IniFileReader.h"

#include <QFileInfo>
#include <QStringList>

namespace {

const QStringList& knownKeys()
{
    static const QStringList keys { "board/backend", "cameras/channel0", "cameras/channel1",
        "cameras/channel2", "cameras/channel3", "cameras/trigger_line", "power_on/bin_level",
        "power_on/exposure_us", "power_on/offset", "timing/grab_margin_us", "timing/trigger_timeout_us" };
    return keys;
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
    IniFileContents contents = readIniFile(path, knownKeys());
    if (contents.code != 0)
        return fail(contents.code, contents.reason);
    m_values = std::move(contents.values);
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
