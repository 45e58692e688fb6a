#include "GreyOutput.h"

#include "GreyLevels.h"
#include "GstError.h"

#include <gst/video/video.h>

namespace {

using ContextRef = std::shared_ptr<BranchContext>;

// What the caps probe needs: the board's size and the sink whose caps it sets.
struct CapsProbe {
    ContextRef context;
    GstElement* sink;
};

// Whether a frame of this format gives its luma as one byte per pixel at a fixed distance: the
// planar, semi-planar and packed 8-bit YUV formats and grey. Tiled and other complex layouts
// and deeper samples do not.
bool lumaReadable(const GstVideoFormatInfo* format)
{
    return format && GST_VIDEO_FORMAT_INFO_DEPTH(format, 0) == 8 && GST_VIDEO_FORMAT_INFO_BITS(format) == 8
        && GST_VIDEO_FORMAT_INFO_SHIFT(format, 0) == 0 && GST_VIDEO_FORMAT_INFO_PSTRIDE(format, 0) > 0
        && !GST_VIDEO_FORMAT_INFO_IS_TILED(format)
        && (GST_VIDEO_FORMAT_INFO_FLAGS(format) & GST_VIDEO_FORMAT_FLAG_COMPLEX) == 0
        && (GST_VIDEO_FORMAT_INFO_IS_YUV(format) || GST_VIDEO_FORMAT_INFO_IS_GRAY(format));
}

// The sink's caps for a source's caps, at the board's size. Readable YUV is asked for in its own
// format, so that the converter stands aside and the scaler alone touches it: any colour
// conversion would move its luma (to GRAY8 at BT.709, grey 64 came back 54). Other YUV becomes
// 8-bit YUV, the converter picking the layout nearest to it and keeping its matrix and range.
// RGB and grey are converted to full-range grey.
GstCaps* sinkCaps(GstCaps* source, int32_t width, int32_t height)
{
    GstVideoInfo video;
    GstCaps* caps = nullptr;
    if (source && gst_video_info_from_caps(&video, source) && GST_VIDEO_INFO_IS_YUV(&video)) {
        caps = lumaReadable(video.finfo)
            ? gst_caps_new_simple(
                "video/x-raw", "format", G_TYPE_STRING, GST_VIDEO_INFO_NAME(&video), nullptr)
            : gst_caps_from_string("video/x-raw,format=(string){ I420, Y42B, Y444, Y41B }");
    } else {
        caps = gst_caps_new_simple("video/x-raw", "format", G_TYPE_STRING, "GRAY8", nullptr);
    }
    gst_caps_set_simple(caps, "width", G_TYPE_INT, width, "height", G_TYPE_INT, height, nullptr);
    return caps;
}

// The caps event reaches this probe on the converter's input before the converter itself, so
// that the converter negotiates against the sink's caps for this very source.
GstPadProbeReturn onConvertEvent(GstPad*, GstPadProbeInfo* info, gpointer data)
{
    GstEvent* event = GST_PAD_PROBE_INFO_EVENT(info);
    if (!event || GST_EVENT_TYPE(event) != GST_EVENT_CAPS)
        return GST_PAD_PROBE_OK;
    GstCaps* caps = nullptr;
    gst_event_parse_caps(event, &caps);
    const auto* probe = static_cast<const CapsProbe*>(data);
    GstCaps* wanted = sinkCaps(caps, probe->context->width, probe->context->height);
    gst_app_sink_set_caps(GST_APP_SINK(probe->sink), wanted);
    gst_caps_unref(wanted);
    return GST_PAD_PROBE_OK;
}

void releaseProbe(gpointer data)
{
    auto* probe = static_cast<CapsProbe*>(data);
    gst_object_unref(probe->sink);
    delete probe;
}

} // namespace

Outcome GreyOutput::add(GstElement* branch, BranchContext& context, Elements& made)
{
    GstElement* convert = gst_element_factory_make("videoconvert", "convert");
    GstElement* scale = gst_element_factory_make("videoscale", "scale");
    GstElement* sink = gst_element_factory_make("appsink", "sink");
    if (!convert || !scale || !sink) {
        for (GstElement* element : { convert, scale, sink })
            if (element)
                gst_object_unref(gst_object_ref_sink(element));
        return { GstError::ElementMissing,
            QStringLiteral(
                "channel %1: the conversion needs videoconvert, videoscale and appsink (Debian package "
                "gstreamer1.0-plugins-base)")
                .arg(context.channel) };
    }
    // Grey until the source's caps are known (the probe below).
    GstCaps* grey = sinkCaps(nullptr, context.width, context.height);
    // No preroll (async off): each channel runs on its own, so that a source that never gives a
    // frame cannot hold back the others.
    g_object_set(sink, "caps", grey, "max-buffers", 1u, "drop", TRUE, "sync", TRUE, "enable-last-sample",
        FALSE, "wait-on-eos", FALSE, "async", FALSE, "emit-signals", FALSE, nullptr);
    gst_caps_unref(grey);
    gst_bin_add_many(GST_BIN(branch), convert, scale, sink, nullptr);
    gst_element_link_many(convert, scale, sink, nullptr);
    made.sink = sink;
    made.input = gst_element_get_static_pad(convert, "sink");
    // The probe's share of the context and its reference to the sink are the pad's until the pad
    // goes; the sink holds nothing of the converter, so nothing keeps the other alive.
    auto* probe = new CapsProbe { context.shared_from_this(), GST_ELEMENT(gst_object_ref(sink)) };
    gst_pad_add_probe(made.input, GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM, onConvertEvent, probe, releaseProbe);
    return {};
}

void GreyOutput::deliver(GstAppSink* sink, BranchContext& context)
{
    GstSample* sample = gst_app_sink_pull_sample(sink);
    if (!sample)
        return;
    GstBuffer* buffer = gst_sample_get_buffer(sample);
    GstVideoInfo info;
    GstVideoFrame mapped;
    if (buffer && gst_video_info_from_caps(&info, gst_sample_get_caps(sample))
        && GST_VIDEO_INFO_WIDTH(&info) == context.width && GST_VIDEO_INFO_HEIGHT(&info) == context.height
        && lumaReadable(info.finfo) && gst_video_frame_map(&mapped, &info, buffer, GST_MAP_READ)) {
        std::shared_ptr<ImageFrame> frame
            = context.pool.acquire(context.width, context.height, ImageContent::Grey);
        // The frame's own caps say its range (the scaler and the converter carry the source's
        // colorimetry over); YUV without full range is studio range. Grey is full range.
        const bool studio
            = GST_VIDEO_INFO_IS_YUV(&info) && info.colorimetry.range != GST_VIDEO_COLOR_RANGE_0_255;
        GreyLevels::copy(static_cast<const uint8_t*>(GST_VIDEO_FRAME_COMP_DATA(&mapped, 0)),
            GST_VIDEO_FRAME_COMP_STRIDE(&mapped, 0), GST_VIDEO_FRAME_COMP_PSTRIDE(&mapped, 0), context.width,
            context.height, studio, frame->grey.data());
        gst_video_frame_unmap(&mapped);
        // The pipeline runs on the system clock, which is CLOCK_MONOTONIC: its base time plus
        // the frame's running time is when the frame began, on the same clock as the grab's.
        const GstClockTime running = gst_segment_to_running_time(
            gst_sample_get_segment(sample), GST_FORMAT_TIME, GST_BUFFER_PTS(buffer));
        const GstClockTime base = gst_element_get_base_time(GST_ELEMENT(sink));
        frame->captureTimeUs = GST_CLOCK_TIME_IS_VALID(running) && GST_CLOCK_TIME_IS_VALID(base)
            ? static_cast<int64_t>((base + running) / 1000)
            : g_get_monotonic_time();
        context.store->push(context.channel, std::move(frame));
    }
    gst_sample_unref(sample);
}
