#pragma once

#include "ConfigFolder.h"

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <cstdint>

// A series as lumograb records it, written into a test's folder: for set n and channel i the PGM
// image i_s-NNNNNN.pgm, whose levels tell the set, the channel and the pixel apart, and the
// sidecar s.jsonl of the lines given. Lines are made as lumograb makes them, fields the replay
// does not read included, and can be changed before they are written.
class SeriesWriter {
public:
    explicit SeriesWriter(ConfigFolder& folder, QSize size = { 8, 6 })
        : m_folder(folder)
        , m_size(size)
    {
    }

    // The image of set and channel, as written.
    QImage image(int32_t set, int channel) const
    {
        QImage image(m_size, QImage::Format_Grayscale8);
        for (int y = 0; y < m_size.height(); ++y)
            for (int x = 0; x < m_size.width(); ++x)
                image.scanLine(y)[x] = static_cast<uchar>(set * 40 + channel * 9 + x * 3 + y * 17);
        return image;
    }
    QString imagePath(int32_t set, int channel) const
    {
        return m_folder.path(QStringLiteral("%1_s-%2.pgm").arg(channel).arg(set, 6, 10, QLatin1Char('0')));
    }
    // Writes the set's four images.
    void writeImages(int32_t set) const
    {
        for (int channel = 0; channel < 4; ++channel)
            image(set, channel).save(imagePath(set, channel), "PGM");
    }
    // A good set's line, its four images written: channel 0 captured at timeUs, and with a pair
    // skew channel 1 that much later (channel mode 2).
    QJsonObject good(int32_t set, int64_t timeUs, int64_t pairSkewUs = -1) const
    {
        writeImages(set);
        QJsonObject line = common(set);
        QJsonArray frames { frame(0, timeUs) };
        if (pairSkewUs >= 0) {
            frames.append(frame(1, timeUs + pairSkewUs));
            line.insert("channel_mode", 2);
            line.insert("pair_skew_us", static_cast<double>(pairSkewUs));
        }
        line.insert("frames", frames);
        QJsonArray files;
        for (int channel = 0; channel < 4; ++channel)
            files.append(imagePath(set, channel));
        line.insert("files", files);
        return line;
    }
    // A failed set's line: no frames, no files.
    QJsonObject failed(int32_t set, int32_t code = 290) const
    {
        QJsonObject line = common(set);
        line.insert("error_code", code);
        line.insert("reason", QStringLiteral("Grab %1 fails with error %2 (faults)").arg(set).arg(code));
        line.insert("frames", QJsonArray());
        line.insert("files", QJsonArray());
        return line;
    }
    // Sets 1..count, one every gapUs from 5 s.
    QList<QJsonObject> evenSets(int32_t count, int64_t gapUs) const
    {
        QList<QJsonObject> lines;
        for (int32_t set = 1; set <= count; ++set)
            lines.append(good(set, 5'000'000 + (set - 1) * gapUs));
        return lines;
    }

    static QByteArray text(const QJsonObject& line)
    {
        return QJsonDocument(line).toJson(QJsonDocument::Compact);
    }
    // The sidecar s.jsonl of these lines, each ending in LF; its path.
    QString writeSidecar(const QList<QJsonObject>& lines) const
    {
        QByteArray bytes;
        for (const QJsonObject& line : lines)
            bytes += text(line) + '\n';
        return writeSidecar(bytes);
    }
    QString writeSidecar(const QByteArray& bytes) const
    {
        return m_folder.write(QStringLiteral("s.jsonl"), bytes);
    }

    // A board file that replays s.jsonl, then more lines.
    static QByteArray ini(const QByteArray& more = {}) { return "[replay]\nseries=s.jsonl\n" + more; }

private:
    static QJsonObject frame(int channel, int64_t timeUs)
    {
        return { { "channel", channel }, { "capture_time_us", static_cast<double>(timeUs) },
            { "source", "pattern" }, { "age_ms", 0.41 } };
    }
    static QJsonObject common(int32_t set)
    {
        return { { "set", set }, { "time", "2026-12-24T04:05:06.123456Z" }, { "board_type", 6 },
            { "channel_mode", 1 }, { "channel", 0 }, { "trigger_mode", 0 }, { "image_type", 0 },
            { "bin_level", 128 }, { "exposure_us", 10000 }, { "offset", 0 }, { "grab_time_ms", 33.21 },
            { "error_code", 0 }, { "missed_slots", 0 },
            { "channels",
                QJsonArray { QJsonObject { { "channel", 0 }, { "source", "pattern" }, { "state", "live" },
                    { "frames_received", 1 }, { "frames_dropped", 0 } } } } };
    }

    ConfigFolder& m_folder;
    QSize m_size;
};
