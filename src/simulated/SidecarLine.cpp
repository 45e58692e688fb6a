/*
 * Parses one JSON line into a SidecarLine, checking each field it reads for presence, type and
 * range. parse reads the common fields and settings first, then the frames and files when the
 * error code is 0. The helpers hand back the first refusal they find, and its text names the
 * field. After a refusal the output may be partly filled, so callers should use it just on
 * success.
 */
#include "SidecarLine.h"

#include "BoardLimits.h"
#include "SimulatedError.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <cmath>
#include <limits>

namespace {

// Kept as int64_t because whole takes its bounds in that type; both limits convert to double
// exactly.
constexpr int64_t kInt32Min = std::numeric_limits<int32_t>::min();
constexpr int64_t kInt32Max = std::numeric_limits<int32_t>::max();
// Doubles hold every whole number up to 2^53 exactly, and lumograb writes times as doubles.
constexpr int64_t kMaxTimeUs = int64_t { 1 } << 53;

// Gives the refusals here one shared code; the text alone tells them apart.
Outcome refused(const QString& what) { return { SimulatedError::SeriesLineRefused, what }; }

// A whole number low..high from field key of object; where names the object in the reason.
template <typename Int>
Outcome whole(
    const QJsonObject& object, const QString& where, const char* key, int64_t low, int64_t high, Int& value)
{
    // The prefix and key join into the name shown in a refusal: "frames[2]." and "channel" give
    // "frames[2].channel". Top-level fields pass an empty prefix.
    const QString name = where + QLatin1String(key);
    const auto found = object.constFind(QLatin1String(key));
    if (found == object.constEnd())
        return refused(QStringLiteral("%1 is missing").arg(name));
    if (!found->isDouble())
        return refused(QStringLiteral("%1 is not a number").arg(name));
    const double number = found->toDouble();
    // JSON numbers arrive as doubles, so 2.0 passes as a whole number and 2.5 is refused.
    if (std::floor(number) != number)
        return refused(QStringLiteral("%1 is not a whole number").arg(name));
    // The range is tested before the cast because converting a double that does not fit the
    // integer type is undefined behaviour. Both ends are allowed values.
    if (number < static_cast<double>(low) || number > static_cast<double>(high))
        return refused(
            QStringLiteral("%1 %2 is outside %3..%4")
                .arg(name, QString::number(number, 'g', 17), QString::number(low), QString::number(high)));
    value = static_cast<Int>(number);
    return {};
}

// Shorthand for top-level fields whose limits come from BoardLimits.
template <typename Int>
Outcome whole(const QJsonObject& object, const char* key, BoardLimits::Range range, Int& value)
{
    return whole(object, QString(), key, range.low, range.high, value);
}

Outcome readSettings(const QJsonObject& object, SidecarLine::Settings& s)
{
    // The braces run the seven reads in order before the loop starts, so later fields are still
    // stored when an earlier one fails. The loop then returns the first failure in this order:
    // with both channel and offset wrong, the reason names channel.
    for (const Outcome& read : { whole(object, "channel_mode", BoardLimits::kChannelMode, s.channelMode),
             whole(object, "channel", BoardLimits::kChannel, s.channel),
             whole(object, "trigger_mode", BoardLimits::kTriggerMode, s.triggerMode),
             whole(object, "image_type", BoardLimits::kImageType, s.imageType),
             whole(object, "bin_level", BoardLimits::kBinLevel, s.binLevel),
             whole(object, "exposure_us", BoardLimits::kExposureUs, s.exposureUs),
             whole(object, "offset", BoardLimits::kOffset, s.offset) }) {
        if (read.failed())
            return read;
    }
    return {};
}

Outcome readFrames(const QJsonObject& object, QList<SidecarLine::Frame>& frames)
{
    const QJsonValue value = object.value(QLatin1String("frames"));
    // An absent key gives an undefined value, which lets the reason tell a missing field from one
    // of the wrong type.
    if (!value.isArray())
        return refused(QStringLiteral("frames is %1").arg(value.isUndefined() ? "missing" : "not a list"));
    const QJsonArray list = value.toArray();
    if (list.isEmpty() || list.size() > BoardLimits::kChannelSlots)
        return refused(
            QStringLiteral("frames holds %1 frames, not 1 to %2 (error_code 0 is a set with images)")
                .arg(list.size())
                .arg(BoardLimits::kChannelSlots));
    // One bit for each channel met so far. Channels 0 and 2 make binary 101; a second 2 finds its
    // bit already set and is refused.
    unsigned seen = 0;
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QString where = QStringLiteral("frames[%1].").arg(i);
        if (!list[i].isObject())
            return refused(QStringLiteral("frames[%1] is not an object").arg(i));
        const QJsonObject entry = list[i].toObject();
        SidecarLine::Frame frame;
        if (Outcome read = whole(entry, where, "channel", 0, BoardLimits::kChannelSlots - 1, frame.channel);
            read.failed())
            return read;
        if (Outcome read = whole(entry, where, "capture_time_us", 0, kMaxTimeUs, frame.captureTimeUs);
            read.failed())
            return read;
        // The shift relies on the range check above, which holds the channel to 0..3.
        const unsigned bit = 1u << frame.channel;
        if (seen & bit)
            return refused(QStringLiteral("%1channel %2 is given twice").arg(where).arg(frame.channel));
        seen |= bit;
        frames.append(frame);
    }
    return {};
}

Outcome readFiles(const QJsonObject& object, QStringList& files)
{
    const QJsonValue value = object.value(QLatin1String("files"));
    if (!value.isArray())
        return refused(QStringLiteral("files is %1").arg(value.isUndefined() ? "missing" : "not a list"));
    const QJsonArray list = value.toArray();
    // The list has one entry for each channel slot even when fewer frames were captured, so its
    // length is not compared with frames. The names themselves are not checked here.
    if (list.size() != BoardLimits::kChannelSlots)
        return refused(QStringLiteral("files names %1 files, not the %2 of a set with images")
                           .arg(list.size())
                           .arg(BoardLimits::kChannelSlots));
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (!list[i].isString())
            return refused(QStringLiteral("files[%1] is not a string").arg(i));
        files.append(list[i].toString());
    }
    return {};
}

} // namespace

Outcome SidecarLine::parse(QByteArrayView text, SidecarLine& line)
{
    // Starting from a fresh value matters because readFrames and readFiles append: a reused line
    // would otherwise keep the previous set's entries.
    line = SidecarLine();
    QJsonParseError error {};
    const QJsonDocument document = QJsonDocument::fromJson(text.toByteArray(), &error);
    if (error.error != QJsonParseError::NoError)
        return refused(
            QStringLiteral("not valid JSON (%1 at byte %2)").arg(error.errorString()).arg(error.offset));
    if (!document.isObject())
        return refused(QStringLiteral("not a JSON object"));
    const QJsonObject object = document.object();
    // As in readSettings, the reads all run before the loop looks at them, and the first failure
    // in the listed order is returned. The settings are therefore required of failed sets too.
    for (const Outcome& read : { whole(object, QString(), "set", 1, kInt32Max, line.set),
             whole(object, QString(), "board_type", BoardLimits::kFourChannelBoard,
                 BoardLimits::kTwoChannelBoard, line.boardType),
             whole(object, QString(), "error_code", kInt32Min, kInt32Max, line.errorCode),
             readSettings(object, line.settings) }) {
        if (read.failed())
            return read;
    }
    // A failed set has no images: its frames and files are not read.
    if (line.errorCode != 0)
        return {};
    if (Outcome read = readFrames(object, line.frames); read.failed())
        return read;
    return readFiles(object, line.files);
}
