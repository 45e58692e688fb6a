/*
 * Turns a set's record into a compact line of JSON for the sidecar. sidecarLine() gathers the
 * scalar fields, lets channelsOf() and framesOf() build the nested arrays, and adds the reason and
 * the pair skew only where they apply. A value that is not known is left out instead of written as
 * zero or null, so a reader has to test whether such a key is there.
 */
#include "SetRecord.h"

#include "StatsLine.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

namespace {

// As the output line shows a time: to hundredths of a millisecond.
double hundredths(double ms) { return std::round(ms * 100.0) / 100.0; }

QJsonArray framesOf(const SetRecord& record)
{
    QJsonArray frames;
    for (const SetRecord::Frame& frame : record.frames) {
        QJsonObject entry { { QStringLiteral("channel"), frame.channel },
            // Doubles hold every microsecond count below 2^53, some 285 years of uptime.
            { QStringLiteral("capture_time_us"), static_cast<double>(frame.captureTimeUs) },
            { QStringLiteral("source"), frame.source },
            { QStringLiteral("age_ms"), hundredths(frame.ageMs) } };
        // Without statistics the frame has no "stats" key at all.
        if (frame.stats)
            entry.insert(QStringLiteral("stats"), StatsLine::json(*frame.stats, frame.statsLevel));
        frames.append(entry);
    }
    return frames;
}

QJsonArray channelsOf(const SetRecord& record)
{
    QJsonArray channels;
    for (const SetRecord::Channel& channel : record.channels) {
        QJsonObject entry { { QStringLiteral("channel"), channel.channel },
            { QStringLiteral("source"), channel.source } };
        // A channel whose health was not asked for gets no state or counters, which keeps it apart
        // from one that received 0 frames.
        if (channel.health) {
            entry.insert(QStringLiteral("state"), channel.health->state);
            entry.insert(
                QStringLiteral("frames_received"), static_cast<double>(channel.health->framesReceived));
            entry.insert(
                QStringLiteral("frames_dropped"), static_cast<double>(channel.health->framesDropped));
            if (!channel.health->detail.isEmpty())
                entry.insert(QStringLiteral("detail"), channel.health->detail);
        }
        channels.append(entry);
    }
    return channels;
}

} // namespace

std::optional<int64_t> pairSkewUs(const SetRecord& record)
{
    // Both conditions are needed: a pair grab may have captured one channel only, and then there
    // is no second time to compare.
    if (record.channelMode != 2 || record.frames.size() != 2)
        return std::nullopt;
    // Negative when the second frame was captured first: times of 5000300 and 5000000 give -300.
    return record.frames[1].captureTimeUs - record.frames[0].captureTimeUs;
}

QString utcTimestamp(int64_t wallClockUs)
{
    // Division truncates towards zero, so times before 1970 are shifted to round down, which keeps
    // micros within 0 to 999999. For -1 this gives second -1 and micros 999999, that is
    // 23:59:59.999999 on 1969-12-31; a plain division would give second 0 and micros -1.
    const int64_t seconds = wallClockUs >= 0 ? wallClockUs / 1000000 : (wallClockUs - 999999) / 1000000;
    const int64_t micros = wallClockUs - seconds * 1000000;
    // Padded to six digits, since 1500 microseconds must read ".001500" and not ".1500".
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"))
        + QStringLiteral(".%1Z").arg(micros, 6, 10, QLatin1Char('0'));
}

QByteArray sidecarLine(const SetRecord& record)
{
    // QJsonObject keeps its keys sorted, so the order here is not the order in the line.
    QJsonObject line { { QStringLiteral("set"), record.set },
        { QStringLiteral("time"), utcTimestamp(record.wallClockUs) },
        { QStringLiteral("board_type"), record.boardType },
        { QStringLiteral("channel_mode"), record.channelMode }, { QStringLiteral("channel"), record.channel },
        { QStringLiteral("trigger_mode"), record.triggerMode },
        { QStringLiteral("image_type"), record.imageType }, { QStringLiteral("bin_level"), record.binLevel },
        { QStringLiteral("exposure_us"), record.exposureUs }, { QStringLiteral("offset"), record.offset },
        { QStringLiteral("grab_time_ms"), hundredths(record.grabTimeMs) },
        { QStringLiteral("error_code"), record.errorCode },
        { QStringLiteral("missed_slots"), static_cast<qint64>(record.missedSlots) },
        { QStringLiteral("channels"), channelsOf(record) }, { QStringLiteral("frames"), framesOf(record) },
        { QStringLiteral("files"), QJsonArray::fromStringList(record.files) } };
    // Failed sets alone: on a good one the board's latest reason is an earlier failure's.
    if (record.errorCode != 0)
        line.insert(QStringLiteral("reason"), record.reason);
    if (const auto skew = pairSkewUs(record))
        line.insert(QStringLiteral("pair_skew_us"), static_cast<double>(*skew));
    // The compact form has no line breaks, and those inside strings are escaped, so the newline
    // added here is the only one.
    return QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n';
}
