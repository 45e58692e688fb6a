#pragma once

#include <QString>
#include <QStringList>

// The Debian package that installs a GStreamer element, for the operator's message when a
// description names an element this machine lacks.
class ElementPackages {
public:
    // The package's name, or an empty string for an element no package we know has.
    static QString debianPackage(const QString& element);
    // "v4l2src (Debian package gstreamer1.0-plugins-good)", or the element alone.
    static QString describe(const QString& element);

    // What the table knows, for checking it against the installed plugins: the elements it names
    // one by one, and the prefixes that name a family of elements ("avdec_").
    static QStringList elements();
    static QStringList families();
};
