#include "ZoomSteps.h"

std::optional<double> fitZoom(float displayWidthTwips, float displayHeightTwips, ScreenMetrics metrics,
    int32_t imageWidth, int32_t imageHeight)
{
    // Before any image is set up the ratio has no meaning, so the zoom is better left alone.
    if (imageWidth <= 0 || imageHeight <= 0)
        return std::nullopt;
    const double horizontal = static_cast<double>(displayWidthTwips) / metrics.twipsPerPixelX / imageWidth;
    const double vertical = static_cast<double>(displayHeightTwips) / metrics.twipsPerPixelY / imageHeight;
    const double ratio = horizontal < vertical ? horizontal : vertical;
    // A window too small for the grid leaves display 0 without extent; a zoom of 0 is no zoom.
    if (!(ratio > 0.0))
        return std::nullopt;
    return ratio;
}

std::optional<double> zoomedOut(double zoom)
{
    const double result = zoom - zoomStep;
    if (!(result > 0.0))
        return std::nullopt;
    return result;
}

double zoomedIn(double zoom) { return zoom + zoomStep; }

bool zoomOutEnabled(double zoom0) { return zoom0 > lowerZoomLimit; }

bool zoomInEnabled(double zoom0) { return zoom0 <= upperZoomLimit; }
