#include "ElementPolicy.h"

#include <gst/gst.h>

QString ElementPolicy::refusal(GstElement* element)
{
    GstElementFactory* factory = gst_element_get_factory(element);
    if (!factory)
        return {};
    const QString name = QString::fromUtf8(GST_OBJECT_NAME(factory));
    const char* klass = gst_element_factory_get_metadata(factory, GST_ELEMENT_METADATA_KLASS);
    if (klass && QString::fromUtf8(klass).contains(QLatin1String("Sink")))
        return QStringLiteral("%1 (a sink: it would write or send data out)").arg(name);
    if (name == QLatin1String("tee"))
        return QStringLiteral("tee (it would hand the data to a second branch)");
    return {};
}

QString ElementPolicy::firstRefused(GstElement* element)
{
    QString refused = refusal(element);
    if (!refused.isEmpty() || !GST_IS_BIN(element))
        return refused;
    GstIterator* children = gst_bin_iterate_recurse(GST_BIN(element));
    GValue item = G_VALUE_INIT;
    bool done = false;
    while (!done && refused.isEmpty()) {
        switch (gst_iterator_next(children, &item)) {
        case GST_ITERATOR_OK:
            refused = refusal(GST_ELEMENT(g_value_get_object(&item)));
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
    return refused;
}
