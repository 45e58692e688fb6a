#include "LateSinkBin.h"

#include <atomic>
#include <gst/gst.h>

namespace {

constexpr int kFramesBeforeTheSink = 5;

// GObject's type macros want C structs with these names.
struct LateSinkBin {
    GstBin bin;
    std::atomic<int> frames;
    std::atomic<bool> added;
};
struct LateSinkBinClass {
    GstBinClass parentClass;
};

GType lateSinkBinType();

// On the streaming thread: after a few frames the bin adds its sink and starts it.
GstPadProbeReturn onFrame(GstPad*, GstPadProbeInfo*, gpointer data)
{
    auto* self = static_cast<LateSinkBin*>(data);
    if (++self->frames < kFramesBeforeTheSink || self->added.exchange(true))
        return GST_PAD_PROBE_OK;
    GstElement* sink = gst_element_factory_make("fakesink", "late_sink");
    gst_bin_add(GST_BIN(self), sink);
    gst_element_sync_state_with_parent(sink);
    return GST_PAD_PROBE_OK;
}

void lateSinkBinInit(GTypeInstance* instance, gpointer)
{
    auto* self = reinterpret_cast<LateSinkBin*>(instance);
    new (&self->frames) std::atomic<int>(0);
    new (&self->added) std::atomic<bool>(false);
    GstElement* source = gst_element_factory_make("videotestsrc", nullptr);
    g_object_set(source, "is-live", TRUE, nullptr);
    GstElement* caps = gst_element_factory_make("capsfilter", nullptr);
    GstCaps* grey = gst_caps_from_string("video/x-raw,format=GRAY8,width=64,height=48,framerate=30/1");
    g_object_set(caps, "caps", grey, nullptr);
    gst_caps_unref(grey);
    gst_bin_add_many(GST_BIN(self), source, caps, nullptr);
    gst_element_link(source, caps);
    GstPad* target = gst_element_get_static_pad(caps, "src");
    gst_pad_add_probe(target, GST_PAD_PROBE_TYPE_BUFFER, onFrame, self, nullptr);
    gst_element_add_pad(GST_ELEMENT(self), gst_ghost_pad_new("src", target));
    gst_object_unref(target);
}

void lateSinkBinClassInit(gpointer klass, gpointer)
{
    static GstStaticPadTemplate output
        = GST_STATIC_PAD_TEMPLATE("src", GST_PAD_SRC, GST_PAD_ALWAYS, GST_STATIC_CAPS_ANY);
    gst_element_class_add_static_pad_template(GST_ELEMENT_CLASS(klass), &output);
    gst_element_class_set_static_metadata(GST_ELEMENT_CLASS(klass), "Late sink bin", "Source/Video",
        "A test source that adds a sink of its own while running", "lumosample tests");
}

GType lateSinkBinType()
{
    static const GType type = g_type_register_static_simple(GST_TYPE_BIN, "LumoLateSinkBin",
        sizeof(LateSinkBinClass), lateSinkBinClassInit, sizeof(LateSinkBin), lateSinkBinInit, GTypeFlags(0));
    return type;
}

} // namespace

void registerLateSinkBin()
{
    gst_init(nullptr, nullptr);
    gst_element_register(nullptr, "lumolatesinkbin", GST_RANK_NONE, lateSinkBinType());
}
