#include "GreyOutput.h"

#include "GreyLevels.h"
#include "GstError.h"

#include <gst/video/video.h>

namespace {

using ContextRef = std::shared_ptr<BranchContext>;

GstPadProbeReturn onConvertEvent(GstPad*, GstPadProbeInfo* info, gpointer data)
{
    GstEvent* event = GST_PAD_PROBE_INFO_EVENT(info);
    if (event && GST_EVENT_TYPE(event) == GST_EVENT_CAPS) {
        GstCaps* caps = nullptr;
        gst_event_parse_caps(event, &caps);
        GstVideoInfo video;
        // videoconvert hands a YUV source's luma to GRAY8 as it is, in the source's range; grey
        // and RGB sources come out full range.
        if (caps && gst_video_info_from_caps(&video, caps))
            (*static_cast<ContextRef*>(data))->studio
                = GST_VIDEO_INFO_IS_YUV(&video) && video.colorimetry.range != GST_VIDEO_COLOR_RANGE_0_255;
    }
    return GST_PAD_PROBE_OK;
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
    GstCaps* grey = gst_caps_new_simple("video/x-raw", "format", G_TYPE_STRING, "GRAY8", "width", G_TYPE_INT,
        context.width, "height", G_TYPE_INT, context.height, nullptr);
    // No preroll (async off): each channel runs on its own, so that a source that never gives a
    // frame cannot hold back the others.
    g_object_set(sink, "caps", grey, "max-buffers", 1u, "drop", TRUE, "sync", TRUE, "enable-last-sample",
        FALSE, "wait-on-eos", FALSE, "async", FALSE, "emit-signals", FALSE, nullptr);
    gst_caps_unref(grey);
    gst_bin_add_many(GST_BIN(branch), convert, scale, sink, nullptr);
    gst_element_link_many(convert, scale, sink, nullptr);
    made.sink = sink;
    made.input = gst_element_get_static_pad(convert, "sink");
    // The probe's share of the context is the pad's until the pad goes.
    auto* shared = new ContextRef(context.shared_from_this());
    gst_pad_add_probe(made.input, GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM, onConvertEvent, shared,
        [](gpointer data) { delete static_cast<ContextRef*>(data); });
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
        && gst_video_frame_map(&mapped, &info, buffer, GST_MAP_READ)) {
        std::shared_ptr<ImageFrame> frame
            = context.pool.acquire(context.width, context.height, ImageContent::Grey);
        GreyLevels::copy(static_cast<const uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(&mapped, 0)),
            GST_VIDEO_FRAME_PLANE_STRIDE(&mapped, 0), context.width, context.height, context.studio.load(),
            frame->grey.data());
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
