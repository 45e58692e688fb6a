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
            g_value_reset(&item);
            break;
        case GST_ITERATOR_RESYNC:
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
