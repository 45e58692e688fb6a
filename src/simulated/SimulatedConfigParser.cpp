/*
 * Turns the entries of one .ini file into a SimulatedConfig, stopping at the first one it refuses.
 * parse resets the config, has the file checked against the known keys, then runs the section
 * readers on a parser object that refers to the caller's config and to the outcome being built.
 * [replay] goes first, because a series there forbids keys that later readers would take. A reader
 * returns false once the outcome holds a refusal, and a refused file leaves only defaults behind.
 * Image and sidecar names become absolute paths here, but none of those files is opened.
 */
#include "SimulatedConfigParser.h"

#include "BoardError.h"
#include "BoardLimits.h"
#include "ConfigError.h"
#include "SimulatedError.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <limits>

namespace {

constexpr int64_t kInt32Min = std::numeric_limits<int32_t>::min();
constexpr int64_t kInt32Max = std::numeric_limits<int32_t>::max();

// A key that a reader looks up has to be listed here too, since parse has the file checked against
// this set before it reads a value.
QSet<QString> knownKeys()
{
    // board/backend is read by the board that chooses between backends; a simulated file may name it.
    QSet<QString> keys { "board/backend", "board/type", "board/pair_factor", "board/width", "board/height",
        "power_on/bin_level", "power_on/exposure_us", "power_on/offset", "timing/frame_period_us",
        "timing/trigger_period_us", "timing/trigger_timeout_us", "timing/exposure_reference_us",
        "faults/open_error", "faults/grab_error", "faults/grab_error_after", "faults/grab_error_every",
        "faults/source_lost_after", "faults/source_lost_for", "faults/fail_operation", "faults/fail_number",
        "replay/series", "replay/at_end" };
    // Adds the two keys of each channel slot, from channel0 up to kChannelSlots - 1, whatever the
    // board type's channel count is.
    for (int slot = 0; slot < BoardLimits::kChannelSlots; ++slot)
        keys << QStringLiteral("channel%1/source").arg(slot) << QStringLiteral("channel%1/images").arg(slot);
    return keys;
}

// The keys whose values a recorded series gives: a file that replays one may not set them too.
bool givenBySeries(const IniFile::Entry& entry)
{
    // An entry with an empty key sets no value, so it cannot conflict with the recording.
    if (entry.key.isEmpty())
        return false;
    // The other [board] keys, backend and pair_factor, stay allowed beside a series.
    if (entry.section == QLatin1String("board"))
        return entry.key == QLatin1String("type") || entry.key == QLatin1String("width")
            || entry.key == QLatin1String("height");
    return entry.section == QLatin1String("power_on") || entry.section == QLatin1String("timing")
        || entry.section.startsWith(QLatin1String("channel"));
}

} // namespace

const QSet<QString>& SimulatedConfigParser::keys()
{
    static const QSet<QString> kKeys = knownKeys();
    return kKeys;
}

// These spellings are the ones kept in failOperation, whatever the case used in the file.
const QStringList& SimulatedConfigParser::operationNames()
{
    static const QStringList names { "Open", "Close", "GetErrorCode", "GetPairFactor", "GetBoardType",
        "SelectChannel", "GetOffset", "SetOffset", "GetExposure", "SetExposure", "SetImageType",
        "GetBinLevel", "SetBinLevel", "SetChannelMode", "SetTriggerMode", "Grab", "AttachImage",
        "SetupImage" };
    return names;
}

Outcome SimulatedConfigParser::parse(const IniFile& file, SimulatedConfig& config)
{
    config = SimulatedConfig();
    Outcome outcome = file.check(keys());
    if (outcome.failed())
        return outcome;
    // The parser keeps a reference to outcome, so a refusal stored by a reader is what parse
    // returns. The && chain and the loop's ok test stop at the first refusal, so no later reader
    // can overwrite it.
    SimulatedConfigParser parser(file, config, outcome);
    bool ok = parser.readReplay() && parser.readBoard() && parser.readPowerOn() && parser.readTiming()
        && parser.readFaults();
    for (int slot = 0; ok && slot < BoardLimits::kChannelSlots; ++slot)
        ok = parser.readChannel(slot);
    // The readers write straight into config, so a refusal in [timing], say, comes after the
    // board's values are already stored; this reset removes them.
    if (!ok)
        config = SimulatedConfig();
    return outcome;
}

bool SimulatedConfigParser::fail(Outcome refusal)
{
    m_outcome = std::move(refusal);
    return false;
}

bool SimulatedConfigParser::readBoard()
{
    SimulatedConfig& c = m_config;
    constexpr int64_t kSideCheck = kInt32Max; // sides above the limit get their own code below
    if (!m_file.number(u"board", u"type", kInt32Min, kInt32Max, c.boardType, m_outcome)
        || !m_file.number(u"board", u"pair_factor", -16, 16, c.pairFactor, m_outcome)
        || !m_file.number(u"board", u"width", 1, kSideCheck, c.width, m_outcome)
        || !m_file.number(u"board", u"height", 1, kSideCheck, c.height, m_outcome))
        return false;
    // Checked before the total, so that one side over the limit is reported as such and the
    // product below is formed from bounded sides.
    if (c.width > BoardLimits::kMaxSide || c.height > BoardLimits::kMaxSide)
        return fail({ BoardError::ImageTooLarge,
            QStringLiteral("%1: image %2 x %3 is larger than %4 x %4")
                .arg(m_file.path())
                .arg(c.width)
                .arg(c.height)
                .arg(BoardLimits::kMaxSide) });
    // The first factor is widened so that the whole product is computed in 64 bits. Four channels
    // of 640 x 480 make 1,228,800 pixels.
    const int64_t total = int64_t { c.width } * c.height * c.channelCount();
    if (total > BoardLimits::kMaxTotalPixels)
        return fail({ BoardError::ImageTooLarge,
            QStringLiteral("%1: %2 channels of %3 x %4 exceed %5 pixels in all")
                .arg(m_file.path())
                .arg(c.channelCount())
                .arg(c.width)
                .arg(c.height)
                .arg(BoardLimits::kMaxTotalPixels) });
    return true;
}

bool SimulatedConfigParser::readReplay()
{
    SeriesConfig& series = m_config.series;
    const IniFile::Entry* sidecar = m_file.find(u"replay", u"series");
    // at_end is judged before the series, so a wrong word is reported as such even when no series
    // is given.
    const IniFile::Entry* atEnd = m_file.find(u"replay", u"at_end");
    if (atEnd) {
        if (atEnd->value.compare(QLatin1String("loop"), Qt::CaseInsensitive) == 0)
            series.loops = true;
        else if (atEnd->value.compare(QLatin1String("stop"), Qt::CaseInsensitive) == 0)
            series.loops = false;
        else
            return fail(m_file.refuse(*atEnd, ConfigError::BadValue,
                QStringLiteral("[replay] at_end=%1: use loop or stop").arg(IniFile::excerpt(atEnd->value))));
    }
    // Without a series even a valid at_end is refused, since it would have no effect.
    if (!sidecar) {
        if (atEnd)
            return fail(m_file.refuse(*atEnd, ConfigError::BadValue,
                QStringLiteral("[replay] at_end is given without the series to replay")));
        return true;
    }
    // The suffix is compared with case: shot.jsonl passes, shot.JSONL is refused.
    if (!sidecar->value.endsWith(QLatin1String(".jsonl")))
        return fail(m_file.refuse(*sidecar, ConfigError::BadValue,
            QStringLiteral("[replay] series=%1 names no lumograb sidecar (NAME.jsonl)")
                .arg(IniFile::excerpt(sidecar->value))));
    // Goes through the entries in the order the file object lists them, so the first conflicting
    // one is the one named in the refusal.
    for (const IniFile::Entry& entry : m_file.entries()) {
        if (givenBySeries(entry))
            return fail(m_file.refuse(entry, ConfigError::UnknownKey,
                QStringLiteral("[%1] %2 is not taken with [replay] series: the recording gives it")
                    .arg(entry.section, entry.key)));
    }
    // A relative name is resolved against the .ini file's folder, not the process's working
    // directory; an absolute one stays as it is. Setting the path is also what makes
    // SeriesConfig::given() true.
    series.sidecar = QDir(m_file.folder()).absoluteFilePath(sidecar->value);
    return true;
}

bool SimulatedConfigParser::readPowerOn()
{
    SimulatedConfig& c = m_config;
    return m_file.number(u"power_on", u"bin_level", BoardLimits::kBinLevel, c.binLevel, m_outcome)
        && m_file.number(u"power_on", u"exposure_us", BoardLimits::kExposureUs, c.exposureUs, m_outcome)
        && m_file.number(u"power_on", u"offset", BoardLimits::kOffset, c.offset, m_outcome);
}

// The upper limits are 1 s for the frame period, 10 s for the trigger period, 5 s for the trigger
// timeout and 1 s for the exposure reference. Zero is accepted for the first three, but the
// reference starts at 1.
bool SimulatedConfigParser::readTiming()
{
    SimulatedConfig& c = m_config;
    return m_file.number(u"timing", u"frame_period_us", 0, 1000000, c.framePeriodUs, m_outcome)
        && m_file.number(u"timing", u"trigger_period_us", 0, 10000000, c.triggerPeriodUs, m_outcome)
        && m_file.number(u"timing", u"trigger_timeout_us", 0, 5000000, c.triggerTimeoutUs, m_outcome)
        && m_file.number(u"timing", u"exposure_reference_us", 1, 1000000, c.exposureReferenceUs, m_outcome);
}

bool SimulatedConfigParser::readFaults()
{
    FaultConfig& f = m_config.faults;
    if (!m_file.number(u"faults", u"open_error", kInt32Min, kInt32Max, f.openError, m_outcome)
        || !m_file.number(u"faults", u"grab_error", kInt32Min, kInt32Max, f.grabError, m_outcome)
        || !m_file.number(u"faults", u"grab_error_after", 0, kInt32Max, f.grabErrorAfter, m_outcome)
        || !m_file.number(u"faults", u"grab_error_every", 0, kInt32Max, f.grabErrorEvery, m_outcome)
        || !m_file.number(u"faults", u"source_lost_after", 0, kInt32Max, f.sourceLostAfter, m_outcome)
        || !m_file.number(u"faults", u"source_lost_for", 0, kInt32Max, f.sourceLostFor, m_outcome)
        || !m_file.number(u"faults", u"fail_number", kInt32Min, kInt32Max, f.failNumber, m_outcome))
        return false;
    // An error code of 0 is refused only when grab_error_after or grab_error_every would use it;
    // with both at 0 it is accepted.
    if (f.grabError == 0 && (f.grabErrorAfter > 0 || f.grabErrorEvery > 0)) {
        // grabError starts at 290, so a 0 can only have been read from the file, and the entry
        // dereferenced below exists.
        const IniFile::Entry* entry = m_file.find(u"faults", u"grab_error");
        return fail(m_file.refuse(*entry, ConfigError::OutOfRange,
            QStringLiteral("[faults] grab_error must not be 0 when grab errors are injected")));
    }
    // A missing or empty fail_operation means that no operation throws, and failOperation stays
    // empty.
    const IniFile::Entry* operation = m_file.find(u"faults", u"fail_operation");
    if (!operation || operation->value.isEmpty())
        return true;
    const auto found = std::find_if(operationNames().begin(), operationNames().end(),
        [&](const QString& n) { return n.compare(operation->value, Qt::CaseInsensitive) == 0; });
    if (found == operationNames().end())
        return fail(m_file.refuse(*operation, ConfigError::BadValue,
            QStringLiteral("[faults] fail_operation=%1 is no board operation")
                .arg(IniFile::excerpt(operation->value))));
    // Stores the list's spelling rather than the file's: "setoffset" is kept as "SetOffset", so
    // later comparisons need not ignore case.
    f.failOperation = *found;
    return true;
}

bool SimulatedConfigParser::readChannel(int slot)
{
    ChannelConfig& channel = m_config.channels[static_cast<size_t>(slot)];
    const QString section = QStringLiteral("channel%1").arg(slot);
    // A section without a source key keeps the default, Pattern.
    if (const IniFile::Entry* source = m_file.find(section, u"source")) {
        const QString& word = source->value;
        if (word.compare(QLatin1String("pattern"), Qt::CaseInsensitive) == 0)
            channel.source = ChannelConfig::Source::Pattern;
        else if (word.compare(QLatin1String("replay"), Qt::CaseInsensitive) == 0)
            channel.source = ChannelConfig::Source::Replay;
        else if (word.compare(QLatin1String("black"), Qt::CaseInsensitive) == 0)
            channel.source = ChannelConfig::Source::Black;
        else
            return fail(m_file.refuse(*source, ConfigError::BadValue,
                QStringLiteral("[%1] source=%2: use pattern, replay or black")
                    .arg(section, IniFile::excerpt(word))));
    }
    // The list is read whatever the source is, so too many images are refused even beside
    // source=pattern.
    const IniFile::Entry* images = m_file.find(section, u"images");
    if (images && !readImages(*images, channel.images))
        return false;
    // Tests the names that were kept, not whether the key is present: "images= , ," yields none
    // and is refused like a missing key.
    if (channel.source == ChannelConfig::Source::Replay && channel.images.isEmpty()) {
        const QString what = QStringLiteral("[%1] source=replay but images names no image").arg(section);
        // Points at the images line when there is one. Otherwise the source line must exist,
        // because Replay is not the default and can only have come from it.
        const IniFile::Entry* at = images ? images : m_file.find(section, u"source");
        return fail(m_file.refuse(*at, SimulatedError::ReplayWithoutImages, what));
    }
    return true;
}

bool SimulatedConfigParser::readImages(const IniFile::Entry& entry, QStringList& images)
{
    // Counted before any name is kept, so that a 1 MiB list of commas costs no more than its text.
    qsizetype names = 0;
    for (const QStringView part : QStringView(entry.value).tokenize(QLatin1Char(','))) {
        // Blank parts are skipped before the count goes up, so "a.png,,b.png" counts as two
        // images; the 17th real name is refused.
        if (!part.trimmed().isEmpty() && ++names > ReplayLimits::kMaxImagesPerChannel)
            return fail(m_file.refuse(entry, SimulatedError::ReplayTooLarge,
                QStringLiteral("[%1] images lists more than %2 images")
                    .arg(entry.section)
                    .arg(ReplayLimits::kMaxImagesPerChannel)));
    }
    const QDir base(m_file.folder());
    for (const QStringView part : QStringView(entry.value).tokenize(QLatin1Char(','))) {
        const QStringView name = part.trimmed();
        // The list keeps the file's order, and a name given twice is kept twice.
        if (!name.isEmpty())
            images << base.absoluteFilePath(name.toString());
    }
    return true;
}
