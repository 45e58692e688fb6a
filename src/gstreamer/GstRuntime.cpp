/*
 * Initialises GStreamer on the first call and keeps the result, so that later calls, from
 * whichever thread, get the same answer without a second try.
 */
#include "GstRuntime.h"

#include <gst/gst.h>
#include <mutex>

bool GstRuntime::ensure(QString& reason)
{
    static std::once_flag once;
    static bool ready = false;
    static QString failure;
    std::call_once(once, [] {
        GError* error = nullptr;
        ready = gst_init_check(nullptr, nullptr, &error);
        if (!ready)
            failure = QString::fromUtf8(error ? error->message : "gst_init_check failed");
        g_clear_error(&error);
    });
    reason = failure;
    return ready;
}
