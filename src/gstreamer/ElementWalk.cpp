/*
 * Walks a tree of GStreamer elements down through bins or up through parents, and reads the
 * factory name and class by which an element is judged.
 */
#include "ElementWalk.h"

void forEachElement(GstElement* top, const std::function<void(GstElement*)>& visit)
{
    visit(top);
    if (!GST_IS_BIN(top))
        return;
    GstIterator* children = gst_bin_iterate_recurse(GST_BIN(top));
    GValue item = G_VALUE_INIT;
    bool done = false;
    while (!done) {
        switch (gst_iterator_next(children, &item)) {
        case GST_ITERATOR_OK:
            visit(GST_ELEMENT(g_value_get_object(&item)));
            // Resetting drops the item's reference, so a visitor that keeps the element must hold
            // it by other means.
            g_value_reset(&item);
            break;
        case GST_ITERATOR_RESYNC:
            // The bin changed during the walk and iteration starts over, so visit may see an
            // element twice.
            gst_iterator_resync(children);
            break;
        default:
            done = true;
            break;
        }
    }
    g_value_unset(&item);
    gst_iterator_free(children);
}

bool findUpwards(GstObject* object, const std::function<bool(GstObject*)>& found)
{
    GstObject* current = object ? GST_OBJECT(gst_object_ref(object)) : nullptr;
    bool held = false;
    while (current && !held) {
        held = found(current);
        // The parent is returned with its own reference, so the child can be released before
        // climbing on.
        GstObject* parent = gst_object_get_parent(current);
        gst_object_unref(current);
        current = parent;
    }
    // Still set only when found stopped the climb.
    if (current)
        gst_object_unref(current);
    return held;
}

QString factoryName(GstElement* element)
{
    GstElementFactory* factory = element ? gst_element_get_factory(element) : nullptr;
    return factory ? QString::fromUtf8(GST_OBJECT_NAME(factory)) : QString();
}

QString klassOf(GstElement* element)
{
    GstElementFactory* factory = element ? gst_element_get_factory(element) : nullptr;
    const char* klass
        = factory ? gst_element_factory_get_metadata(factory, GST_ELEMENT_METADATA_KLASS) : nullptr;
    return QString::fromUtf8(klass ? klass : "");
}
