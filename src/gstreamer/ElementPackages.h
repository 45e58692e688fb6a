#pragma once

#include <QString>

// The Debian package that installs a GStreamer element, for the operator's message when a
// description names an element this machine lacks.
class ElementPackages {
public:
    // The package's name, or an empty string for an element no package we know has.
    static QString debianPackage(const QString& element);
    // "v4l2src (Debian package gstreamer1.0-plugins-good)", or the element alone.
    static QString describe(const QString& element);
};
