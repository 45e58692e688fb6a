#pragma once

#include "BoardRig.h"
#include "GstBoard.h"

#include <QImage>
#include <gst/gst.h>
#include <memory>

// Made before the board: the test's own pipelines (clips) need GStreamer before the board has
// opened once.
struct GstInitialised {
    GstInitialised() { gst_init(nullptr, nullptr); }
};

// The GStreamer board with its backend's own word on each channel's health, before the front end
// adds what the pictures show.
class InspectedGstBoard : public GstBoard {
public:
    ChannelHealth sourceHealth(int channel) const { return backend().health(channel); }
};

// The shared board rig over the GStreamer board, opened from .ini text written into its folder,
// with the four images bound after every good Open.
class GstRig : public GstInitialised, public BoardRig {
public:
    GstRig()
        : BoardRig(std::make_unique<InspectedGstBoard>())
    {
    }
    ChannelHealth health(int channel) const
    {
        return static_cast<const InspectedGstBoard&>(board).sourceHealth(channel);
    }

    // Opens with [board] backend=gstreamer at 64 x 48, the given sources and [timing] keys (quick
    // ones by default); the code. The images are bound once the board is open, as the
    // application binds them.
    int32_t open(const QByteArray& sources,
        const QByteArray& timing = "grab_margin_us=2000000\n"
                                   "start_timeout_us=10000000\n")
    {
        const int32_t code = BoardRig::open(
            "[board]\nbackend=gstreamer\nwidth=64\nheight=48\n[timing]\n" + timing + sources);
        if (code == 0)
            bindAll();
        return code;
    }
    int32_t boardType()
    {
        int32_t type = 0;
        board.GetBoardType(type);
        return type;
    }
    // Writes a motion-JPEG clip of the given frames at 25 per second, with GStreamer itself; with
    // sound, a Vorbis track beside it.
    QString clip(const QString& name, int count, bool sound = false)
    {
        QString path = folder.path(name);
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
        QString path = folder.path(name);
        image.save(path, "PNG");
        return path;
    }
};
