/*
 * Converts two viewport points into the image rectangle between them, using the zoom and scroll of
 * the view.
 */
#include "RegionFromDrag.h"

#include "ZoomMapping.h"

#include <algorithm>

namespace {

int32_t imageIndexAt(int viewportPixel, int scroll, double zoom, int32_t imagePixels)
{
    // max(last, 0) keeps the clamp's upper bound from falling below its lower one when the zoomed
    // extent is 0.
    const int32_t last = zoomedExtent(imagePixels, zoom) - 1;
    return sourceIndex(std::clamp(viewportPixel + scroll, 0, std::max(last, 0)), zoom, imagePixels);
}

} // namespace

QPoint RegionFromDrag::imagePixelAt(QPoint viewportPoint, const View& view)
{
    if (view.image.isEmpty() || !isAcceptableZoom(view.zoom))
        return { 0, 0 };
    return { imageIndexAt(viewportPoint.x(), view.scroll.x(), view.zoom, view.image.width()),
        imageIndexAt(viewportPoint.y(), view.scroll.y(), view.zoom, view.image.height()) };
}

QRect RegionFromDrag::of(QPoint press, QPoint release, const View& view, int clickDistance)
{
    // The click distance is measured in viewport pixels, whatever the zoom.
    if (view.image.isEmpty() || !isAcceptableZoom(view.zoom)
        || (release - press).manhattanLength() < clickDistance)
        return {};
    const QPoint from = imagePixelAt(press, view);
    const QPoint to = imagePixelAt(release, view);
    // Both corners belong to the QRect: a drag from x 20 back to 10 gives 10..20, 11 wide.
    return { QPoint(std::min(from.x(), to.x()), std::min(from.y(), to.y())),
        QPoint(std::max(from.x(), to.x()), std::max(from.y(), to.y())) };
}
