#include "GstConfigParser.h"

#include "BoardConfig.h"
#include "BoardError.h"
#include "GstError.h"
#include "IniFileReader.h"

#include <QFileInfo>

const QStringList& GstConfigParser::knownKeys()
{
    static const QStringList keys { "board/backend", "board/width", "board/height", "sources/channel0",
        "sources/channel1", "sources/channel2", "sources/channel3", "sources/loop", "power_on/bin_level",
        "power_on/exposure_us", "power_on/offset", "timing/grab_margin_us", "timing/start_timeout_us" };
    return keys;
}

GstConfigParser::Result GstConfigParser::parse(const QString& path)
{
    IniFileContents contents = readIniFile(path, knownKeys());
    if (contents.code != 0) {
        Result result;
        result.code = contents.code;
        result.reason = contents.reason;
        return result;
    }
    QList<Entry> entries;
    for (const auto& value : contents.values)
        entries.append({ value.first, value.second, 0 });
    return fromEntries(entries, QFileInfo(path).absolutePath());
}

GstConfigParser::Result GstConfigParser::fromEntries(const QList<Entry>& entries, const QString& folder)
{
    Result result;
    result.config.folder = folder;
    GstConfigParser parser(entries, result);
    for (const Entry& entry : entries) {
        if (!knownKeys().contains(entry.key)) {
            parser.fail(BoardError::UnknownKey, QStringLiteral("unknown key %1").arg(entry.key));
            return result;
        }
    }
    if (parser.readNumbers() && parser.readSources())
        parser.readSize();
    return result;
}

bool GstConfigParser::fail(int32_t code, const QString& reason)
{
    m_result.code = code;
    m_result.reason = reason;
    return false;
}

const GstConfigParser::Entry* GstConfigParser::find(const QString& key) const
{
    // The last of repeated keys holds, as in every board file.
    const Entry* found = nullptr;
    for (const Entry& entry : m_entries) {
        if (entry.key == key)
            found = &entry;
    }
    return found;
}

template <typename Int> bool GstConfigParser::intKey(const char* key, int64_t low, int64_t high, Int& target)
{
    const Entry* entry = find(QString::fromLatin1(key));
    if (!entry)
        return true;
    const QString where = entry->line > 0 ? QStringLiteral("line %1: ").arg(entry->line) : QString();
    bool ok = false;
    const qlonglong parsed = entry->value.toLongLong(&ok);
    if (!ok)
        return fail(BoardError::BadValue,
            QStringLiteral("%1%2=%3 is not a whole number").arg(where, entry->key, entry->value));
    if (parsed < low || parsed > high)
        return fail(BoardError::OutOfRange,
            QStringLiteral("%1%2=%3 is outside %4..%5")
                .arg(where, entry->key, entry->value)
                .arg(low)
                .arg(high));
    target = static_cast<Int>(parsed);
    return true;
}

bool GstConfigParser::readNumbers()
{
    GstConfig& c = m_result.config;
    int32_t loop = 0;
    if (!(intKey("power_on/bin_level", 0, 255, c.binLevel)
            && intKey("power_on/exposure_us", 1, 1000000, c.exposureUs)
            && intKey("power_on/offset", -512, 511, c.offset)
            && intKey("timing/grab_margin_us", 1000, 5000000, c.grabMarginUs)
            && intKey("timing/start_timeout_us", 100000, 60000000, c.startTimeoutUs)
            && intKey("sources/loop", 0, 1, loop)))
        return false;
    c.loop = loop == 1;
    return true;
}

bool GstConfigParser::readSize()
{
    GstConfig& c = m_result.config;
    // The size is checked against the board's own limits first, so that 10000 is "too large" as
    // on the simulated board rather than out of range.
    if (!intKey("board/width", 1, INT32_MAX, c.width) || !intKey("board/height", 1, INT32_MAX, c.height))
        return false;
    const bool sideTooLarge = c.width > BoardLimits::kMaxSide || c.height > BoardLimits::kMaxSide;
    const int64_t total = int64_t { c.width } * c.height * c.channelCount();
    if (sideTooLarge || total > BoardLimits::kMaxTotalPixels)
        return fail(BoardError::ImageTooLarge,
            QStringLiteral("board %1 x %2 is larger than the board's limit (8192 per side, 64 Mi "
                           "pixels for all channels)")
                .arg(c.width)
                .arg(c.height));
    return true;
}

bool GstConfigParser::readSources()
{
    GstConfig& c = m_result.config;
    bool any = false;
    for (int slot = 0; slot < GstConfig::kChannelSlots; ++slot) {
        const Entry* entry = find(QStringLiteral("sources/channel%1").arg(slot));
        if (!entry || entry->value.isEmpty())
            continue;
        c.sources[static_cast<size_t>(slot)] = entry->value;
        c.sourceLines[static_cast<size_t>(slot)] = entry->line;
        any = true;
    }
    if (!any)
        return fail(
            GstError::NoSourceNamed, QStringLiteral("[sources] names no source (channel0 .. channel3)"));
    return true;
}
