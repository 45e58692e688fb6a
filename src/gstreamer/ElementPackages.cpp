/*
 * Names the Debian package that provides a GStreamer element, for messages that tell the user what
 * to install. debianPackage() looks for the exact name in kElements and then for the first
 * matching start in kPrefixes; describe() puts the result into words. elements() and families()
 * give out the keys of the two tables in table order. The tables are constant, so the functions
 * share no changing state.
 */
#include "ElementPackages.h"

#include <QStringList>
#include <utility>

namespace {

// The start must be written in lower case, because debianPackage() lowers the name before
// comparing; an entry with a capital would never match. A longer start must stand before a shorter
// one that it begins with, as "vaapi" does before "va".
struct Prefix {
    const char* start;
    const char* package;
};

// Families by their common prefix; a single element below is looked up before them, and among
// the families the first match holds (v4l2sl before v4l2).
constexpr Prefix kPrefixes[] = {
    { "avdec_", "gstreamer1.0-libav" },
    { "avdemux_", "gstreamer1.0-libav" },
    { "vaapi", "gstreamer1.0-vaapi" },
    { "va", "gstreamer1.0-plugins-bad" },
    { "nv", "gstreamer1.0-plugins-bad" },
    // The stateless V4L2 decoders (v4l2codecs) are in the bad plugins, the V4L2 devices in the good.
    { "v4l2sl", "gstreamer1.0-plugins-bad" },
    { "v4l2", "gstreamer1.0-plugins-good" },
    { "rtp", "gstreamer1.0-plugins-good" },
    { "rtsp", "gstreamer1.0-plugins-good" },
    { "souphttp", "gstreamer1.0-plugins-good" },
    { "matroska", "gstreamer1.0-plugins-good" },
    { "qtdemux", "gstreamer1.0-plugins-good" },
    { "multifile", "gstreamer1.0-plugins-good" },
    { "openh264", "gstreamer1.0-plugins-bad" },
    { "x264", "gstreamer1.0-plugins-ugly" },
    { "mpeg2dec", "gstreamer1.0-plugins-ugly" },
    { "libav", "gstreamer1.0-libav" },
};

// Whole names, so "queue" does not catch "queue2" and the order of the rows does not matter while
// names are unique. Some rows are needed to overrule a family: without its row "valve" would match
// "va" and be given the bad plugins, and "rtpsrc" would match "rtp" and be given the good ones.
constexpr std::pair<const char*, const char*> kElements[] = {
    { "valve", "libgstreamer1.0-0" },
    { "filesrc", "libgstreamer1.0-0" },
    { "fdsrc", "libgstreamer1.0-0" },
    { "queue", "libgstreamer1.0-0" },
    { "queue2", "libgstreamer1.0-0" },
    { "identity", "libgstreamer1.0-0" },
    { "capsfilter", "libgstreamer1.0-0" },
    { "videotestsrc", "gstreamer1.0-plugins-base" },
    { "videoconvert", "gstreamer1.0-plugins-base" },
    { "videoscale", "gstreamer1.0-plugins-base" },
    { "videorate", "gstreamer1.0-plugins-base" },
    { "videobalance", "gstreamer1.0-plugins-good" },
    { "videoflip", "gstreamer1.0-plugins-good" },
    { "videocrop", "gstreamer1.0-plugins-good" },
    { "decodebin", "gstreamer1.0-plugins-base" },
    { "decodebin3", "gstreamer1.0-plugins-base" },
    { "uridecodebin", "gstreamer1.0-plugins-base" },
    { "uridecodebin3", "gstreamer1.0-plugins-base" },
    { "theoradec", "gstreamer1.0-plugins-base" },
    { "oggdemux", "gstreamer1.0-plugins-base" },
    { "pngdec", "gstreamer1.0-plugins-good" },
    { "jpegdec", "gstreamer1.0-plugins-good" },
    { "jpegparse", "gstreamer1.0-plugins-bad" },
    { "avidemux", "gstreamer1.0-plugins-good" },
    { "imagefreeze", "gstreamer1.0-plugins-good" },
    { "deinterlace", "gstreamer1.0-plugins-good" },
    { "vp8dec", "gstreamer1.0-plugins-good" },
    { "vp9dec", "gstreamer1.0-plugins-good" },
    { "h264parse", "gstreamer1.0-plugins-bad" },
    { "h265parse", "gstreamer1.0-plugins-bad" },
    { "mpegtsdemux", "gstreamer1.0-plugins-bad" },
    { "tsdemux", "gstreamer1.0-plugins-bad" },
    { "srtsrc", "gstreamer1.0-plugins-bad" },
    { "udpsrc", "gstreamer1.0-plugins-good" },
    // Elements of the rtp family that the bad plugins add (rtpmanagerbad, rtponvif, asfmux).
    { "rtpsrc", "gstreamer1.0-plugins-bad" },
    { "rtpsink", "gstreamer1.0-plugins-bad" },
    { "rtponvifparse", "gstreamer1.0-plugins-bad" },
    { "rtponviftimestamp", "gstreamer1.0-plugins-bad" },
    { "rtpasfpay", "gstreamer1.0-plugins-bad" },
    { "tcpclientsrc", "gstreamer1.0-plugins-base" },
    { "aravissrc", "libaravis-0.8-0" },
    { "libcamerasrc", "gstreamer1.0-libcamera" },
    { "pipewiresrc", "gstreamer1.0-pipewire" },
    { "ximagesrc", "gstreamer1.0-plugins-good" },
    { "dv1394src", "gstreamer1.0-plugins-good" },
    { "hdv1394src", "gstreamer1.0-plugins-good" },
};

} // namespace

// Spaces around the name and its case are ignored. "v4l2slh264dec" is in no row of kElements and
// meets "v4l2sl" first, giving the bad plugins; "v4l2src" passes that one and meets "v4l2", giving
// the good ones. An unknown or empty name gives an empty string.
QString ElementPackages::debianPackage(const QString& element)
{
    const QString name = element.trimmed().toLower();
    for (const auto& [known, package] : kElements) {
        if (name == QLatin1String(known))
            return QString::fromLatin1(package);
    }
    for (const Prefix& prefix : kPrefixes) {
        if (name.startsWith(QLatin1String(prefix.start)))
            return QString::fromLatin1(prefix.package);
    }
    return {};
}

QStringList ElementPackages::elements()
{
    QStringList names;
    for (const auto& row : kElements)
        names << QString::fromLatin1(row.first);
    return names;
}

// Gives starts of names and not element names, so an entry such as "avdec_" cannot itself be
// looked up as an element in GStreamer.
QStringList ElementPackages::families()
{
    QStringList starts;
    for (const Prefix& prefix : kPrefixes)
        starts << QString::fromLatin1(prefix.start);
    return starts;
}

// Keeps the element as the caller wrote it, as the trimmed, lowered name serves only the lookup:
// "x264enc" becomes "x264enc (Debian package gstreamer1.0-plugins-ugly)". With no known package
// the name comes back alone, so the result can go into a message either way.
QString ElementPackages::describe(const QString& element)
{
    const QString package = debianPackage(element);
    if (package.isEmpty())
        return element;
    return QStringLiteral("%1 (Debian package %2)").arg(element, package);
}
