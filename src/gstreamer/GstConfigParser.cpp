/*
 * Turns an .ini file into a GstConfig in steps that stop at the first refusal: keys, numbers,
 * sources, then size. The size comes last because the pixel total depends on how many channels the
 * sources make. The reading steps write straight into the caller's config, so parse resets it
 * before the first step and again when one fails; the folder is set on success only.
 */
#include "GstConfigParser.h"

#include "BoardError.h"
#include "BoardLimits.h"
#include "GstError.h"

namespace {

bool readNumbers(const IniFile& file, GstConfig& c, Outcome& refusal)
{
    int32_t loop = 0;
    // The chain stops at the first number refused, so refusal holds that one; numbers already read
    // stay in c until parse resets it.
    if (!(file.number(u"power_on", u"bin_level", BoardLimits::kBinLevel, c.binLevel, refusal)
            && file.number(u"power_on", u"exposure_us", BoardLimits::kExposureUs, c.exposureUs, refusal)
            && file.number(u"power_on", u"offset", BoardLimits::kOffset, c.offset, refusal)
            && file.number(u"timing", u"grab_margin_us", 1000, 5000000, c.grabMarginUs, refusal)
            && file.number(u"timing", u"start_timeout_us", 100000, 60000000, c.startTimeoutUs, refusal)
            && file.number(u"sources", u"loop", 0, 1, loop, refusal)))
        return false;
    c.loop = loop == 1;
    return true;
}

Outcome readSources(const IniFile& file, GstConfig& c)
{
    bool any = false;
    for (int slot = 0; slot < BoardLimits::kChannelSlots; ++slot) {
        const IniFile::Entry* entry = file.find(u"sources", QStringLiteral("channel%1").arg(slot));
        // An empty value counts as no source, so a file whose only source entry is empty is
        // refused with NoSourceNamed.
        if (!entry || entry->value.isEmpty())
            continue;
        c.sources[static_cast<size_t>(slot)] = entry->value;
        c.sourceLines[static_cast<size_t>(slot)] = entry->line;
        any = true;
    }
    if (!any)
        return file.refuseFile(
            GstError::NoSourceNamed, QStringLiteral("[sources] names no source (channel0 .. channel3)"));
    return {};
}

Outcome readSize(const IniFile& file, GstConfig& c)
{
    // Checked against the board's limits first, so that 10000 is "too large" as on the simulated
    // board rather than out of range.
    Outcome refusal;
    if (!file.number(u"board", u"width", 1, INT32_MAX, c.width, refusal)
        || !file.number(u"board", u"height", 1, INT32_MAX, c.height, refusal))
        return refusal;
    // Needs the sources already read, as channelCount comes from them. For 640 x 480 and four
    // channels the total is 640 * 480 * 4 = 1228800 pixels.
    const int64_t total = int64_t { c.width } * c.height * c.channelCount();
    if (c.width > BoardLimits::kMaxSide || c.height > BoardLimits::kMaxSide
        || total > BoardLimits::kMaxTotalPixels) {
        // The refusal points at the width entry even when only the height is too large; without a
        // width entry it is made for the file as a whole.
        const IniFile::Entry* where = file.find(u"board", u"width");
        const QString what = QStringLiteral(
            "board %1 x %2 is larger than the board's limit (%3 per side, %4 Mi pixels for all channels)")
                                 .arg(c.width)
                                 .arg(c.height)
                                 .arg(BoardLimits::kMaxSide)
                                 .arg(BoardLimits::kMaxTotalPixels / (int64_t { 1024 } * 1024));
        return where ? file.refuse(*where, BoardError::ImageTooLarge, what)
                     : file.refuseFile(BoardError::ImageTooLarge, what);
    }
    return {};
}

} // namespace

// A key newly read above must be listed here as well, or the check in parse refuses the file that
// holds it.
const QSet<QString>& GstConfigParser::keys()
{
    static const QSet<QString> kKeys { "board/backend", "board/width", "board/height", "sources/channel0",
        "sources/channel1", "sources/channel2", "sources/channel3", "sources/loop", "power_on/bin_level",
        "power_on/exposure_us", "power_on/offset", "timing/grab_margin_us", "timing/start_timeout_us" };
    return kKeys;
}

Outcome GstConfigParser::parse(const IniFile& file, GstConfig& config)
{
    config = GstConfig();
    Outcome outcome = file.check(keys());
    if (!outcome.failed() && readNumbers(file, config, outcome)) {
        outcome = readSources(file, config);
        if (!outcome.failed())
            outcome = readSize(file, config);
    }
    if (outcome.failed())
        config = GstConfig();
    else
        config.folder = file.folder();
    return outcome;
}
