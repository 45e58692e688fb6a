#include "ElementPolicy.h"

#include "ElementWalk.h"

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

namespace {
QString factoryName(GstElement* element)
{
    GstElementFactory* factory = element ? gst_element_get_factory(element) : nullptr;
    return factory ? QString::fromUtf8(GST_OBJECT_NAME(factory)) : QString();
}
} // namespace

QString ElementPolicy::refusalWhenAdded(GstElement* parent, GstElement* element)
{
    if (factoryName(parent) == QLatin1String("rtspsrc") && factoryName(element) == QLatin1String("udpsink"))
        return {};
    return refusal(element);
}

QString ElementPolicy::firstRefused(GstElement* element)
{
    QString refused;
    forEachElement(element, [&](GstElement* inside) {
        if (refused.isEmpty())
            refused = refusal(inside);
    });
    return refused;
}
