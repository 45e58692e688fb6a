/*
 * Builds the part that test source bins have in common: videotestsrc linked to a capsfilter that
 * fixes the format, with the filter's output exposed through a ghost pad. describeSourceBin
 * belongs in class init, addLiveGreySource in instance init.
 */
#include "TestSourceBin.h"

GstPad* addLiveGreySource(GstBin* bin)
{
    GstElement* source = gst_element_factory_make("videotestsrc", nullptr);
    g_object_set(source, "is-live", TRUE, nullptr);
    GstElement* caps = gst_element_factory_make("capsfilter", nullptr);
    GstCaps* grey = gst_caps_from_string("video/x-raw,format=GRAY8,width=64,height=48,framerate=30/1");
    g_object_set(caps, "caps", grey, nullptr);
    gst_caps_unref(grey);
    gst_bin_add_many(bin, source, caps, nullptr);
    gst_element_link(source, caps);
    // This reference goes to the caller, who must release it; the ghost pad keeps its own hold on
    // the target.
    GstPad* target = gst_element_get_static_pad(caps, "src");
    gst_element_add_pad(GST_ELEMENT(bin), gst_ghost_pad_new("src", target));
    return target;
}

void describeSourceBin(gpointer klass, const char* longName, const char* description)
{
    static GstStaticPadTemplate output
        = GST_STATIC_PAD_TEMPLATE("src", GST_PAD_SRC, GST_PAD_ALWAYS, GST_STATIC_CAPS_ANY);
    GstElementClass* element = GST_ELEMENT_CLASS(klass);
    gst_element_class_add_static_pad_template(element, &output);
    gst_element_class_set_static_metadata(element, longName, "Source/Video", description, "lumosample tests");
}
