/*
 * Registers a bin around the live grey source whose start and stop can be made to block. The
 * test's thread sets one process-wide flag; the state change of each such bin waits on it under
 * the same mutex, then goes on to GstBin's own handling. The flag holds for all instances at once.
 */
#include "StuckSource.h"

#include "ElementRules.h"
#include "TestSourceBin.h"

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
    // READY to PAUSED is the start, PAUSED to READY the stop; other transitions pass straight
    // through. The wait ends when the flag clears or after kLongestHang, and the state change then
    // proceeds either way, so a forgotten unstick delays a test but does not block it here for
    // good.
    if (transition == GST_STATE_CHANGE_PAUSED_TO_READY || transition == GST_STATE_CHANGE_READY_TO_PAUSED) {
        std::unique_lock lock(stuck().mutex);
        stuck().changed.wait_for(lock, kLongestHang, [] { return !stuck().stuck; });
    }
    return g_parentClass->change_state(element, transition);
}

void stuckSourceInit(GTypeInstance* instance, gpointer)
{
    gst_object_unref(addLiveGreySource(GST_BIN(instance)));
}

void stuckSourceClassInit(gpointer klass, gpointer)
{
    g_parentClass = GST_ELEMENT_CLASS(g_type_class_peek_parent(klass));
    describeSourceBin(klass, "Stuck source", "A test source whose start and stop hang while told to");
    GST_ELEMENT_CLASS(klass)->change_state = changeState;
}

GType stuckSourceType()
{
    // GObject takes a type name once per process; the static makes repeated calls return the first
    // registration.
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
    // The test's own element, which no configuration file of the program could name.
    ElementRules::admitOwn(QStringLiteral("lumostucksrc"), {});
}

void stickSources() { setStuck(true); }

void unstickSources() { setStuck(false); }
