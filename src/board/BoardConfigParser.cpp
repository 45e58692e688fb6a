#include "BoardConfigParser.h"

#include "BoardError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryFile>
#include <limits>

namespace {

constexpr int64_t kInt32Min = std::numeric_limits<int32_t>::min();
constexpr int64_t kInt32Max = std::numeric_limits<int32_t>::max();

const QStringList& knownKeys()
{
    // board/backend is read by the board that chooses between backends; only simulated files come here.
    static const QStringList keys = [] {
        QStringList k{"board/backend", "board/type", "board/pair_factor", "board/width", "board/height",
                      "power_on/bin_level", "power_on/exposure_us", "power_on/offset",
                      "timing/frame_period_us", "timing/trigger_period_us", "timing/trigger_timeout_us",
                      "timing/exposure_reference_us", "faults/open_error", "faults/grab_error",
                      "faults/grab_error_after", "faults/grab_error_every", "faults/fail_operation",
                      "faults/fail_number"};
        for (int slot = 0; slot < BoardLimits::kChannelSlots; ++slot) {
            k << QStringLiteral("channel%1/source").arg(slot) << QStringLiteral("channel%1/images").arg(slot);
        }
        return k;
    }();
    return keys;
}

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

} // namespace

const QStringList& BoardConfigParser::operationNames()
{
    static const QStringList names{"Open", "Close", "GetErrorCode", "GetPairFactor", "GetBoardType",
                                   "SelectChannel", "GetOffset", "SetOffset", "GetExposure", "SetExposure",
                                   "SetImageType", "GetBinLevel", "SetBinLevel", "SetChannelMode",
                                   "SetTriggerMode", "Grab", "AttachImage", "SetupImage"};
    return names;
}

BoardConfigParser::Result BoardConfigParser::parse(const QString& path)
{
    Result result;
    BoardConfigParser parser(result);
    if (!parser.readKeys(path))
        return result;
    const QString folder = QFileInfo(path).absolutePath();
    bool ok = parser.readBoard() && parser.readPowerOn() && parser.readTiming() && parser.readFaults();
    for (int slot = 0; ok && slot < BoardLimits::kChannelSlots; ++slot)
        ok = parser.readChannel(slot, folder);
    return result;
}

bool BoardConfigParser::fail(int32_t code, const QString& reason)
{
    m_result.code = code;
    m_result.reason = reason;
    return false;
}

bool BoardConfigParser::readKeys(const QString& path)
{
    if (path.trimmed().isEmpty())
        return fail(BoardError::NoConfigPath, QStringLiteral("no configuration file given"));
    const QFileInfo info(path);
    if (!info.exists())
        return fail(BoardError::ConfigMissing, QStringLiteral("configuration file not found: %1").arg(path));
    QFile file(path);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        return fail(BoardError::ConfigUnreadable, QStringLiteral("configuration file unreadable: %1").arg(path));
    if (file.size() > BoardLimits::kMaxConfigBytes)
        return fail(BoardError::ConfigUnreadable,
                    QStringLiteral("configuration file larger than %1 bytes: %2").arg(BoardLimits::kMaxConfigBytes).arg(path));
    const QByteArray text = file.readAll();
    if (const int line = strayLine(text))
        return fail(BoardError::ConfigSyntax, QStringLiteral("%1 line %2: not a [section] or key=value").arg(path).arg(line));

    // QSettings caches a file by path, size and modification time, so a file edited and reopened
    // within the same second could be read stale; a private copy of the bytes read is parsed instead.
    QTemporaryFile copy;
    if (!copy.open() || copy.write(text) != text.size() || !copy.flush())
        return fail(BoardError::ConfigUnreadable, QStringLiteral("configuration file %1 could not be buffered").arg(path));
    QSettings settings(copy.fileName(), QSettings::IniFormat);
    if (settings.status() != QSettings::NoError)
        return fail(BoardError::ConfigSyntax, QStringLiteral("%1: syntax error").arg(path));
    for (const QString& key : settings.allKeys()) {
        const QString name = key.toLower();
        if (!knownKeys().contains(name))
            return fail(BoardError::UnknownKey, QStringLiteral("%1: unknown key %2").arg(path, key));
        m_values.append({name, valueText(settings.value(key))});
    }
    return true;
}

bool BoardConfigParser::number(const char* key, int64_t low, int64_t high, int64_t& value)
{
    const QString name = QString::fromLatin1(key);
    for (const auto& [k, text] : m_values) {
        if (k != name)
            continue;
        bool ok = false;
        const qlonglong parsed = text.toLongLong(&ok);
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
    int64_t value = target;
    if (!number(key, low, high, value))
        return false;
    target = static_cast<Int>(value);
    return true;
}

bool BoardConfigParser::readBoard()
{
    BoardConfig& c = m_result.config;
    constexpr int64_t kSideCheck = kInt32Max;  // sides above the limit get their own code below
    if (!intKey("board/type", kInt32Min, kInt32Max, c.boardType) || !intKey("board/pair_factor", -16, 16, c.pairFactor) ||
        !intKey("board/width", 1, kSideCheck, c.width) || !intKey("board/height", 1, kSideCheck, c.height))
        return false;
    if (c.width > BoardLimits::kMaxSide || c.height > BoardLimits::kMaxSide)
        return fail(BoardError::ImageTooLarge, QStringLiteral("image %1 x %2 is larger than %3 x %3")
                                                   .arg(c.width).arg(c.height).arg(BoardLimits::kMaxSide));
    const int64_t total = int64_t{c.width} * c.height * c.channelCount();
    if (total > BoardLimits::kMaxTotalPixels)
        return fail(BoardError::ImageTooLarge, QStringLiteral("%1 channels of %2 x %3 exceed %4 pixels in all")
                                                   .arg(c.channelCount()).arg(c.width).arg(c.height)
                                                   .arg(BoardLimits::kMaxTotalPixels));
    return true;
}

bool BoardConfigParser::readPowerOn()
{
    BoardConfig& c = m_result.config;
    return intKey("power_on/bin_level", 0, 255, c.binLevel) && intKey("power_on/exposure_us", 1, 1000000, c.exposureUs) &&
           intKey("power_on/offset", -512, 511, c.offset);
}

bool BoardConfigParser::readTiming()
{
    BoardConfig& c = m_result.config;
    return intKey("timing/frame_period_us", 0, 1000000, c.framePeriodUs) &&
           intKey("timing/trigger_period_us", 0, 10000000, c.triggerPeriodUs) &&
           intKey("timing/trigger_timeout_us", 0, 5000000, c.triggerTimeoutUs) &&
           intKey("timing/exposure_reference_us", 1, 1000000, c.exposureReferenceUs);
}

bool BoardConfigParser::readFaults()
{
    FaultConfig& f = m_result.config.faults;
    if (!intKey("faults/open_error", kInt32Min, kInt32Max, f.openError) ||
        !intKey("faults/grab_error", kInt32Min, kInt32Max, f.grabError) ||
        !intKey("faults/grab_error_after", 0, kInt32Max, f.grabErrorAfter) ||
        !intKey("faults/grab_error_every", 0, kInt32Max, f.grabErrorEvery) ||
        !intKey("faults/fail_number", kInt32Min, kInt32Max, f.failNumber))
        return false;
    if (f.grabError == 0 && (f.grabErrorAfter > 0 || f.grabErrorEvery > 0))
        return fail(BoardError::OutOfRange, QStringLiteral("faults/grab_error must not be 0 when grab errors are injected"));
    for (const auto& entry : m_values) {
        const QString& text = entry.second;
        if (entry.first != QLatin1String("faults/fail_operation") || text.isEmpty())
            continue;
        const auto found = std::find_if(operationNames().begin(), operationNames().end(),
                                        [&](const QString& n) { return n.compare(text, Qt::CaseInsensitive) == 0; });
        if (found == operationNames().end())
            return fail(BoardError::BadValue, QStringLiteral("faults/fail_operation=%1 is no board operation").arg(text));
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
                return fail(BoardError::BadValue, QStringLiteral("%1=%2: use pattern, replay or black").arg(key, text));
        } else if (key == imagesKey) {
            channel.images.clear();
            for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                const QString name = part.trimmed();
                if (!name.isEmpty())
                    channel.images << QDir(folder).absoluteFilePath(name);
            }
        }
    }
    if (channel.images.size() > BoardLimits::kMaxReplayImagesPerChannel)
        return fail(BoardError::ReplayTooLarge, QStringLiteral("%1 lists more than %2 images")
                                                    .arg(imagesKey).arg(BoardLimits::kMaxReplayImagesPerChannel));
    if (channel.source == ChannelConfig::Source::Replay && channel.images.isEmpty())
        return fail(BoardError::ReplayWithoutImages, QStringLiteral("%1=replay but %2 names no image").arg(sourceKey, imagesKey));
    return true;
}
