#pragma once

#include <QString>

// GStreamer's one initialisation per process.
class GstRuntime {
public:
    // True once GStreamer is initialised; otherwise false with GStreamer's reason.
    static bool ensure(QString& reason);
};
