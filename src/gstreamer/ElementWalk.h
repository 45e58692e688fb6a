#pragma once

#include <QString>
#include <functional>
#include <gst/gst.h>

// Calls visit on the element and, for a bin, on every element inside it at any depth.
void forEachElement(GstElement* top, const std::function<void(GstElement*)>& visit);
// Calls found on the object and then on each of its parents, up to the top or until found
// returns true; whether it did.
bool findUpwards(GstObject* object, const std::function<bool(GstObject*)>& found);
// The name of the element's factory ("videotestsrc") and its class ("Source/Video"); empty when
// it has none.
QString factoryName(GstElement* element);
QString klassOf(GstElement* element);
