#include "CameraConfigParser.h"

#include "CameraError.h"
#include "ConfigError.h"
#include "IniSchema.h"

#include <QStringList>

const IniSchema& CameraConfigParser::schema()
{
    static const IniSchema kSchema({ "board/backend", "cameras/channel0", "cameras/channel1",
        "cameras/channel2", "cameras/channel3", "cameras/trigger_line", "power_on/bin_level",
        "power_on/exposure_us", "power_on/offset", "timing/grab_margin_us", "timing/trigger_timeout_us" });
    return kSchema;
}

CameraConfigParser::Result CameraConfigParser::parse(const QString& path)
{
    return parseIniFile<CameraConfigParser>(path);
}

CameraConfigParser::Result CameraConfigParser::parse(const IniDocument& document)
{
    Result result;
    CameraConfigParser parser(document, result);
    if (!parser.readNumbers() || !parser.readCameras())
        result.config = CameraConfig();
    return result;
}

bool CameraConfigParser::readNumbers()
{
    CameraConfig& c = m_result.config;
    return intKey(u"power_on", u"bin_level", 0, 255, c.binLevel)
        && intKey(u"power_on", u"exposure_us", 0, 1000000, c.exposureUs)
        && intKey(u"power_on", u"offset", -512, 511, c.offset)
        && intKey(u"timing", u"grab_margin_us", 1000, 5000000, c.grabMarginUs)
        && intKey(u"timing", u"trigger_timeout_us", 0, 5000000, c.triggerTimeoutUs);
}

bool CameraConfigParser::readCameras()
{
    CameraConfig& c = m_result.config;
    if (const IniEntry* line = m_document.find(u"cameras", u"trigger_line")) {
        if (line->value.isEmpty())
            return fail(m_document.refuse(
                *line, ConfigError::BadValue, QStringLiteral("[cameras] trigger_line is empty")));
        c.triggerLine = line->value;
    }
    bool any = false;
    for (int slot = 0; slot < BoardLimits::kChannelSlots; ++slot) {
        const IniEntry* id = m_document.find(u"cameras", QStringLiteral("channel%1").arg(slot));
        if (!id || id->value.isEmpty())
            continue;
        for (int earlier = 0; earlier < slot; ++earlier) {
            if (c.cameras[static_cast<size_t>(earlier)] == id->value)
                return fail(m_document.refuse(*id, CameraError::CameraNamedTwice,
                    QStringLiteral("camera %1 is named for channels %2 and %3")
                        .arg(IniRefusal::excerpt(id->value))
                        .arg(earlier)
                        .arg(slot)));
        }
        c.cameras[static_cast<size_t>(slot)] = id->value;
        any = true;
    }
    if (!any)
        return fail(IniRefusal::ofFile(CameraError::NoCameraNamed, m_document.path(),
            QStringLiteral("[cameras] names no camera (channel0 .. channel3)")));
    return true;
}
