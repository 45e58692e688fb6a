/*
 * Turns a board's .ini file into a BoardConfig, or into an error code with a reason. The reader
 * first makes a list of key and value texts; the section methods then search it for their own keys
 * and write into the one Result that parse returns. A key the file leaves out keeps its default
 * from BoardConfig. The first refusal ends the parse, so after one the config may mix file values
 * with defaults and is meaningful only when the code is 0.
 */
#include "BoardConfigParser.h"

#include "BoardError.h"
#include "IniFileReader.h"

#include <QDir>
#include <QFileInfo>
#include <limits>

namespace {

// Held in 64 bits so that number() compares before any narrowing: 3000000000 is refused as out of
// range instead of wrapping to a negative value.
constexpr int64_t kInt32Min = std::numeric_limits<int32_t>::min();
constexpr int64_t kInt32Max = std::numeric_limits<int32_t>::max();

// Built once, on the first call. A key that a read method looks up must be listed here too, since
// the reader gets this list to check the file against.
const QStringList& knownKeys()
{
    // board/backend is read by the board that chooses between backends; only simulated files come here.
    static const QStringList keys = [] {
        QStringList k { "board/backend", "board/type", "board/pair_factor", "board/width", "board/height",
            "power_on/bin_level", "power_on/exposure_us", "power_on/offset", "timing/frame_period_us",
            "timing/trigger_period_us", "timing/trigger_timeout_us", "timing/exposure_reference_us",
            "faults/open_error", "faults/grab_error", "faults/grab_error_after", "faults/grab_error_every",
            "faults/fail_operation", "faults/fail_number" };
        for (int slot = 0; slot < BoardLimits::kChannelSlots; ++slot) {
            k << QStringLiteral("channel%1/source").arg(slot) << QStringLiteral("channel%1/images").arg(slot);
        }
        return k;
    }();
    return keys;
}

} // namespace

const QStringList& BoardConfigParser::operationNames()
{
    static const QStringList names { "Open", "Close", "GetErrorCode", "GetPairFactor", "GetBoardType",
        "SelectChannel", "GetOffset", "SetOffset", "GetExposure", "SetExposure", "SetImageType",
        "GetBinLevel", "SetBinLevel", "SetChannelMode", "SetTriggerMode", "Grab", "AttachImage",
        "SetupImage" };
    return names;
}

BoardConfigParser::Result BoardConfigParser::parse(const QString& path)
{
    Result result;
    BoardConfigParser parser(result);
    if (!parser.readKeys(path))
        return result;
    // Absolute, so that image names resolve against the configuration file's folder and not the
    // working directory.
    const QString folder = QFileInfo(path).absolutePath();
    // Each step runs only if the one before it succeeded, so the reason tells of the first fault
    // found. All four slots are read even for the two-channel type 7, so a bad channel3 entry
    // refuses that file too.
    bool ok = parser.readBoard() && parser.readPowerOn() && parser.readTiming() && parser.readFaults();
    for (int slot = 0; ok && slot < BoardLimits::kChannelSlots; ++slot)
        ok = parser.readChannel(slot, folder);
    return result;
}

// Always returns false, so that a check can record its refusal and leave in a single return
// statement.
bool BoardConfigParser::fail(int32_t code, const QString& reason)
{
    m_result.code = code;
    m_result.reason = reason;
    return false;
}

bool BoardConfigParser::readKeys(const QString& path)
{
    IniFileContents contents = readIniFile(path, knownKeys());
    if (contents.code != 0)
        return fail(contents.code, contents.reason);
    m_values = std::move(contents.values);
    return true;
}

// A missing key counts as success and leaves value alone, which is how defaults survive. The scan
// does not stop at a match: if a key were listed twice, both texts would be checked and the last
// would win.
bool BoardConfigParser::number(const char* key, int64_t low, int64_t high, int64_t& value)
{
    const QString name = QString::fromLatin1(key);
    for (const auto& [k, text] : m_values) {
        if (k != name)
            continue;
        bool ok = false;
        const qlonglong parsed = text.toLongLong(&ok);
        // An empty text or one like 12.5 does not convert, and is refused rather than read as 0.
        if (!ok)
            return fail(BoardError::BadValue, QStringLiteral("%1=%2 is not a whole number").arg(name, text));
        if (parsed < low || parsed > high)
            return fail(BoardError::OutOfRange,
                QStringLiteral("%1=%2 is outside %3..%4").arg(name, text).arg(low).arg(high));
        value = parsed;
    }
    return true;
}

template <typename Int>
bool BoardConfigParser::intKey(const char* key, int64_t low, int64_t high, Int& target)
{
    // Starts from the target's present value, so a missing key writes the default back unchanged.
    // The cast below loses nothing as long as low and high fit Int, which a new caller must
    // ensure.
    int64_t value = target;
    if (!number(key, low, high, value))
        return false;
    target = static_cast<Int>(value);
    return true;
}

bool BoardConfigParser::readBoard()
{
    BoardConfig& c = m_result.config;
    constexpr int64_t kSideCheck = kInt32Max; // sides above the limit get their own code below
    if (!intKey("board/type", kInt32Min, kInt32Max, c.boardType)
        || !intKey("board/pair_factor", -16, 16, c.pairFactor)
        || !intKey("board/width", 1, kSideCheck, c.width) || !intKey("board/height", 1, kSideCheck, c.height))
        return false;
    if (c.width > BoardLimits::kMaxSide || c.height > BoardLimits::kMaxSide)
        return fail(BoardError::ImageTooLarge,
            QStringLiteral("image %1 x %2 is larger than %3 x %3")
                .arg(c.width)
                .arg(c.height)
                .arg(BoardLimits::kMaxSide));
    // The type must be read by now, as it sets the channel count. At 8192 x 4096, type 7 gives 2 *
    // 33554432 = 67108864 pixels, exactly the limit and accepted; any other type gives twice that
    // and is refused.
    const int64_t total = int64_t { c.width } * c.height * c.channelCount();
    if (total > BoardLimits::kMaxTotalPixels)
        return fail(BoardError::ImageTooLarge,
            QStringLiteral("%1 channels of %2 x %3 exceed %4 pixels in all")
                .arg(c.channelCount())
                .arg(c.width)
                .arg(c.height)
                .arg(BoardLimits::kMaxTotalPixels));
    return true;
}

bool BoardConfigParser::readPowerOn()
{
    BoardConfig& c = m_result.config;
    return intKey("power_on/bin_level", 0, 255, c.binLevel)
        && intKey("power_on/exposure_us", 1, 1000000, c.exposureUs)
        && intKey("power_on/offset", -512, 511, c.offset);
}

bool BoardConfigParser::readTiming()
{
    BoardConfig& c = m_result.config;
    return intKey("timing/frame_period_us", 0, 1000000, c.framePeriodUs)
        && intKey("timing/trigger_period_us", 0, 10000000, c.triggerPeriodUs)
        && intKey("timing/trigger_timeout_us", 0, 5000000, c.triggerTimeoutUs)
        && intKey("timing/exposure_reference_us", 1, 1000000, c.exposureReferenceUs);
}

bool BoardConfigParser::readFaults()
{
    FaultConfig& f = m_result.config.faults;
    if (!intKey("faults/open_error", kInt32Min, kInt32Max, f.openError)
        || !intKey("faults/grab_error", kInt32Min, kInt32Max, f.grabError)
        || !intKey("faults/grab_error_after", 0, kInt32Max, f.grabErrorAfter)
        || !intKey("faults/grab_error_every", 0, kInt32Max, f.grabErrorEvery)
        || !intKey("faults/fail_number", kInt32Min, kInt32Max, f.failNumber))
        return false;
    // Needs all three values, so it follows their reading. A grab_error of 0 is accepted as long
    // as both counters are 0.
    if (f.grabError == 0 && (f.grabErrorAfter > 0 || f.grabErrorEvery > 0))
        return fail(BoardError::OutOfRange,
            QStringLiteral("faults/grab_error must not be 0 when grab errors are injected"));
    for (const auto& entry : m_values) {
        const QString& text = entry.second;
        if (entry.first != QLatin1String("faults/fail_operation") || text.isEmpty())
            continue;
        const auto found = std::find_if(operationNames().begin(), operationNames().end(),
            [&](const QString& n) { return n.compare(text, Qt::CaseInsensitive) == 0; });
        if (found == operationNames().end())
            return fail(BoardError::BadValue,
                QStringLiteral("faults/fail_operation=%1 is no board operation").arg(text));
        // Keeps the list's spelling, not the file's: grab is stored as Grab.
        f.failOperation = *found;
    }
    return true;
}

bool BoardConfigParser::readChannel(int slot, const QString& folder)
{
    ChannelConfig& channel = m_result.config.channels[static_cast<size_t>(slot)];
    const QString sourceKey = QStringLiteral("channel%1/source").arg(slot);
    const QString imagesKey = QStringLiteral("channel%1/images").arg(slot);
    for (const auto& [key, text] : m_values) {
        if (key == sourceKey) {
            const QString word = text.toLower();
            if (word == QLatin1String("pattern"))
                channel.source = ChannelConfig::Source::Pattern;
            else if (word == QLatin1String("replay"))
                channel.source = ChannelConfig::Source::Replay;
            else if (word == QLatin1String("black"))
                channel.source = ChannelConfig::Source::Black;
            else
                return fail(BoardError::BadValue,
                    QStringLiteral("%1=%2: use pattern, replay or black").arg(key, text));
        } else if (key == imagesKey) {
            channel.images.clear();
            // Blank parts are dropped, so "a.png, ,b.png" gives two images.
            for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                const QString name = part.trimmed();
                if (!name.isEmpty())
                    channel.images << QDir(folder).absoluteFilePath(name);
            }
        }
    }
    // Checked after the loop because source and images may come in either order. The limit holds
    // whatever the source is: a pattern channel that lists 17 images is refused too.
    if (channel.images.size() > BoardLimits::kMaxReplayImagesPerChannel)
        return fail(BoardError::ReplayTooLarge,
            QStringLiteral("%1 lists more than %2 images")
                .arg(imagesKey)
                .arg(BoardLimits::kMaxReplayImagesPerChannel));
    if (channel.source == ChannelConfig::Source::Replay && channel.images.isEmpty())
        return fail(BoardError::ReplayWithoutImages,
            QStringLiteral("%1=replay but %2 names no image").arg(sourceKey, imagesKey));
    return true;
}
