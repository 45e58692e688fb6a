/*
 * Turns the design size from twips into pixels, and a benchmark's zoom argument into a factor,
 * 1050 giving 10.5.
 */
#include "DesignDisplay.h"

#include "ZoomSteps.h"

QSize DesignDisplay::pixels()
{
    return { twipsToPixels(kWidthTwips, kMetrics.twipsPerPixelX),
        twipsToPixels(kHeightTwips, kMetrics.twipsPerPixelY) };
}

double DesignDisplay::zoomFor(long hundredths, int imageWidth, int imageHeight)
{
    if (hundredths != 0)
        return static_cast<double>(hundredths) / 100.0;
    // Without a fit zoom the factor is 1.0.
    return fitZoom(kWidthTwips, kHeightTwips, kMetrics, imageWidth, imageHeight).value_or(1.0);
}
