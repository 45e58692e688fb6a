#pragma once

#include <gst/gst.h>

// What the test-only source bins share.

// Puts a live 64 x 48 grey test source into the bin and makes it the bin's output pad "src".
// Returns the pad behind that output (a new reference), for probes.
GstPad* addLiveGreySource(GstBin* bin);

// Gives a source bin's class its output pad template and its metadata.
void describeSourceBin(gpointer klass, const char* longName, const char* description);
