/*
 * Writes a GrabOptions as one line of name=value pairs for gtest's failure messages.
 */
#pragma once

#include "GrabOptions.h"

#include <ostream>

// Lets gtest show which option differs.
inline void PrintTo(const GrabOptions& o, std::ostream* os)
{
    // An empty optional prints as "-", so an unset channel reads channel=- and position 0 reads
    // channel=0; the two must stay apart, because only a set value is sent to the board.
    const auto show = [os](const char* name, const std::optional<int32_t>& value) {
        *os << ' ' << name << '=' << (value ? std::to_string(*value) : std::string("-"));
    };
    *os << "{config=" << o.configPath.toStdString() << " grabs=" << o.grabs;
    show("channel", o.channelPosition);
    show("trigger", o.triggerMode);
    show("imageType", o.imageType);
    show("binLevel", o.binLevel);
    show("exposureMs", o.exposureMs);
    show("offset", o.offset);
    show("series", o.seriesSets);
    show("for", o.forSeconds);
    *os << " every=" << o.everyMs << " keepGoing=" << o.keepGoing
        << " sidecarPolicy=" << static_cast<int>(o.sidecarPolicy) << " save=" << o.savePath.toStdString()
        << '}';
}
