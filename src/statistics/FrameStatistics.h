#pragma once

#include "LevelStatistics.h"

#include <QRect>

struct ImageFrame;

// The statistics of a frame's levels as a viewer sees them (ImageFrame::level): its grey plane, or
// its 1-bit plane as 0 and 255 for a frame without grey. Read from the frame in place, row by row.
class FrameStatistics {
public:
    // Over the whole frame.
    static LevelStatistics of(const ImageFrame& frame);
    // Over the region, cut to the frame; nothing (no pixels) when they do not meet.
    static LevelStatistics of(const ImageFrame& frame, const QRect& region);
};
