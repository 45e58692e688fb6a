#pragma once

#include <functional>
#include <gst/gst.h>

// Calls visit on the element and, for a bin, on every element inside it at any depth.
void forEachElement(GstElement* top, const std::function<void(GstElement*)>& visit);
