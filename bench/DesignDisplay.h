#pragma once

#include "Twips.h"

#include <QSize>

// The displays' design size on the main window, and the zoom a benchmark argument stands for.
struct DesignDisplay {
    static constexpr float kWidthTwips = 4095.0f;
    static constexpr float kHeightTwips = 3855.0f;
    // 96 DPI, at which the design size is 273 x 257 pixels.
    static constexpr ScreenMetrics kMetrics { 15.0f, 15.0f };

    // The design size in whole pixels, as a display holds it.
    static QSize pixels();
    // ZOOM in hundredths, 0 meaning the fit zoom of "Full" for an image of this size.
    static double zoomFor(long hundredths, int imageWidth, int imageHeight);
};
