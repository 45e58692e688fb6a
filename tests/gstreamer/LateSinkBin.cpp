#include "LateSinkBin.h"

#include "ElementRules.h"
#include "TestSourceBin.h"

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
    GstPad* target = addLiveGreySource(GST_BIN(self));
    gst_pad_add_probe(target, GST_PAD_PROBE_TYPE_BUFFER, onFrame, self, nullptr);
    gst_object_unref(target);
}

void lateSinkBinClassInit(gpointer klass, gpointer)
{
    describeSourceBin(klass, "Late sink bin", "A test source that adds a sink of its own while running");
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
    // The test's own element, which no configuration file of the program could name.
    ElementRules::admitOwn(QStringLiteral("lumolatesinkbin"), {});
}
