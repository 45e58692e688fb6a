#include "StuckSource.h"

#include <chrono>
#include <condition_variable>
#include <gst/gst.h>
#include <mutex>

namespace {

constexpr std::chrono::seconds kLongestHang { 5 };

struct Stuck {
    std::mutex mutex;
    std::condition_variable changed;
    bool stuck = false;
};

Stuck& stuck()
{
    static Stuck s;
    return s;
}

// GObject's type macros want C structs with these names.
struct StuckSource {
    GstBin bin;
};
struct StuckSourceClass {
    GstBinClass parentClass;
};

GstElementClass* g_parentClass = nullptr;

GstStateChangeReturn changeState(GstElement* element, GstStateChange transition)
{
    if (transition == GST_STATE_CHANGE_PAUSED_TO_READY) {
        std::unique_lock lock(stuck().mutex);
        stuck().changed.wait_for(lock, kLongestHang, [] { return !stuck().stuck; });
    }
    return g_parentClass->change_state(element, transition);
}

void stuckSourceInit(GTypeInstance* instance, gpointer)
{
    auto* self = reinterpret_cast<StuckSource*>(instance);
    GstElement* source = gst_element_factory_make("videotestsrc", nullptr);
    g_object_set(source, "is-live", TRUE, nullptr);
    GstElement* caps = gst_element_factory_make("capsfilter", nullptr);
    GstCaps* grey = gst_caps_from_string("video/x-raw,format=GRAY8,width=64,height=48,framerate=30/1");
    g_object_set(caps, "caps", grey, nullptr);
    gst_caps_unref(grey);
    gst_bin_add_many(GST_BIN(self), source, caps, nullptr);
    gst_element_link(source, caps);
    GstPad* target = gst_element_get_static_pad(caps, "src");
    gst_element_add_pad(GST_ELEMENT(self), gst_ghost_pad_new("src", target));
    gst_object_unref(target);
}

void stuckSourceClassInit(gpointer klass, gpointer)
{
    g_parentClass = GST_ELEMENT_CLASS(g_type_class_peek_parent(klass));
    static GstStaticPadTemplate output
        = GST_STATIC_PAD_TEMPLATE("src", GST_PAD_SRC, GST_PAD_ALWAYS, GST_STATIC_CAPS_ANY);
    GstElementClass* element = GST_ELEMENT_CLASS(klass);
    gst_element_class_add_static_pad_template(element, &output);
    gst_element_class_set_static_metadata(element, "Stuck source", "Source/Video",
        "A test source whose stop hangs while told to", "lumosample tests");
    element->change_state = changeState;
}

GType stuckSourceType()
{
    static const GType type = g_type_register_static_simple(GST_TYPE_BIN, "LumoStuckSource",
        sizeof(StuckSourceClass), stuckSourceClassInit, sizeof(StuckSource), stuckSourceInit, GTypeFlags(0));
    return type;
}

void setStuck(bool value)
{
    {
        std::lock_guard lock(stuck().mutex);
        stuck().stuck = value;
    }
    stuck().changed.notify_all();
}

} // namespace

void registerStuckSource()
{
    gst_init(nullptr, nullptr);
    gst_element_register(nullptr, "lumostucksrc", GST_RANK_NONE, stuckSourceType());
}

void stickSources() { setStuck(true); }

void unstickSources() { setStuck(false); }
