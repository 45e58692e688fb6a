#pragma once

#include "CallLog.h"
#include "GstBoardBackend.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gst/gst.h>
#include <memory>
#include <vector>

// A GStreamer board opened from .ini text written into a folder of the test's own.
struct GstRig {
    QTemporaryDir folder;
    GstBoardBackend backend;
    BoardDescription description;
    BoardSettings settings;
    std::vector<std::shared_ptr<const ImageFrame>> frames;

    // The test's own pipelines (clips) need GStreamer before the board has opened once.
    GstRig() { gst_init(nullptr, nullptr); }

    QString write(const QString& name, const QByteArray& text)
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(text);
        return path;
    }
    // Opens with [board] backend=gstreamer, the given sources and [timing] keys (quick ones by
    // default).
    BoardOutcome open(const QByteArray& sources,
        const QByteArray& timing = "grab_margin_us=2000000\n"
                                   "start_timeout_us=10000000\n")
    {
        const QByteArray text
            = "[board]\nbackend=gstreamer\nwidth=64\nheight=48\n[timing]\n" + timing + sources;
        BoardOutcome outcome = backend.open(write(QStringLiteral("board.ini"), text), description);
        if (!outcome.failed()) {
            settings = BoardSettings {};
            settings.binLevel = description.binLevel;
            settings.exposureUs = description.exposureUs;
            settings.offset = description.offset;
        }
        return outcome;
    }
    BoardOutcome grab(const std::vector<int>& channels)
    {
        return backend.capture(channels, settings, frames);
    }
    // Writes a motion-JPEG clip of the given frames at 25 per second, with GStreamer itself; with
    // sound, a Vorbis track beside it.
    QString clip(const QString& name, int count, bool sound = false)
    {
        const QString path = folder.filePath(name);
        QByteArray launch = "matroskamux name=mux ! filesink location=" + path.toUtf8()
            + " videotestsrc pattern=white num-buffers=" + QByteArray::number(count)
            + " ! video/x-raw,width=64,height=48,framerate=25/1 ! jpegenc ! mux.";
        if (sound)
            launch += " audiotestsrc num-buffers=" + QByteArray::number(count) + " ! vorbisenc ! mux.";
        GstElement* writer = gst_parse_launch(launch.constData(), nullptr);
        gst_element_set_state(writer, GST_STATE_PLAYING);
        GstBus* bus = gst_element_get_bus(writer);
        GstMessage* done = gst_bus_timed_pop_filtered(
            bus, 10 * GST_SECOND, GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
        if (done)
            gst_message_unref(done);
        gst_object_unref(bus);
        gst_element_set_state(writer, GST_STATE_NULL);
        gst_object_unref(writer);
        return path;
    }
    // Writes an 8-bit grey PNG; pixel(x, y) gives each level.
    template <typename Pixel> QString png(const QString& name, int width, int height, Pixel pixel)
    {
        QImage image(width, height, QImage::Format_Grayscale8);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image.scanLine(y)[x] = static_cast<uchar>(pixel(x, y));
        const QString path = folder.filePath(name);
        image.save(path, "PNG");
        return path;
    }
};
