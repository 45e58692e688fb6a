#include "GstConfigParser.h"

#include "BoardError.h"
#include "BoardLimits.h"
#include "GstError.h"

#include <QFileInfo>

const IniSchema& GstConfigParser::schema()
{
    static const IniSchema kSchema({ "board/backend", "board/width", "board/height", "sources/channel0",
        "sources/channel1", "sources/channel2", "sources/channel3", "sources/loop", "power_on/bin_level",
        "power_on/exposure_us", "power_on/offset", "timing/grab_margin_us", "timing/start_timeout_us" });
    return kSchema;
}

GstConfigParser::Result GstConfigParser::parse(const QString& path)
{
    return parseIniFile<GstConfigParser>(path);
}

GstConfigParser::Result GstConfigParser::parse(const IniDocument& document)
{
    Result result;
    GstConfigParser parser(document, result);
    if (parser.readNumbers() && parser.readSources() && parser.readSize())
        result.config.folder = QFileInfo(document.path()).absolutePath();
    else
        result.config = GstConfig();
    return result;
}

bool GstConfigParser::readNumbers()
{
    GstConfig& c = m_result.config;
    int32_t loop = 0;
    if (!(intKey(u"power_on", u"bin_level", 0, 255, c.binLevel)
            && intKey(u"power_on", u"exposure_us", 1, 1000000, c.exposureUs)
            && intKey(u"power_on", u"offset", -512, 511, c.offset)
            && intKey(u"timing", u"grab_margin_us", 1000, 5000000, c.grabMarginUs)
            && intKey(u"timing", u"start_timeout_us", 100000, 60000000, c.startTimeoutUs)
            && intKey(u"sources", u"loop", 0, 1, loop)))
        return false;
    c.loop = loop == 1;
    return true;
}

bool GstConfigParser::readSources()
{
    GstConfig& c = m_result.config;
    bool any = false;
    for (int slot = 0; slot < BoardLimits::kChannelSlots; ++slot) {
        const IniEntry* entry = m_document.find(u"sources", QStringLiteral("channel%1").arg(slot));
        if (!entry || entry->value.isEmpty())
            continue;
        c.sources[static_cast<size_t>(slot)] = entry->value;
        c.sourceLines[static_cast<size_t>(slot)] = entry->line;
        any = true;
    }
    if (!any)
        return fail(IniRefusal::ofFile(GstError::NoSourceNamed, m_document.path(),
            QStringLiteral("[sources] names no source (channel0 .. channel3)")));
    return true;
}

bool GstConfigParser::readSize()
{
    GstConfig& c = m_result.config;
    // Checked against the board's limits first, so that 10000 is "too large" as on the simulated
    // board rather than out of range.
    if (!intKey(u"board", u"width", 1, INT32_MAX, c.width)
        || !intKey(u"board", u"height", 1, INT32_MAX, c.height))
        return false;
    const int64_t total = int64_t { c.width } * c.height * c.channelCount();
    if (c.width > BoardLimits::kMaxSide || c.height > BoardLimits::kMaxSide
        || total > BoardLimits::kMaxTotalPixels) {
        const IniEntry* where = m_document.find(u"board", u"width");
        const QString what = QStringLiteral(
            "board %1 x %2 is larger than the board's limit (8192 per side, 64 Mi pixels for all channels)")
                                 .arg(c.width)
                                 .arg(c.height);
        return fail(where ? m_document.refuse(*where, BoardError::ImageTooLarge, what)
                          : IniRefusal::ofFile(BoardError::ImageTooLarge, m_document.path(), what));
    }
    return true;
}
