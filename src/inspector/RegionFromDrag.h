#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// The region an operator drags on a display, in image pixels: both ends taken through the
// display's zoom and scroll position, as the picture and the pixel readout take them, and held
// to the image, so a drag that runs past the image's edge stops at the edge.
class RegionFromDrag {
public:
    // How a display shows its image at the moment.
    struct View {
        double zoom = 1.0;
        // The zoomed image's pixel at the viewport's top left.
        QPoint scroll;
        QSize image;
    };

    // The image pixel at a viewport point, held to the image; (0, 0) for an empty image.
    static QPoint imagePixelAt(QPoint viewportPoint, const View& view);
    // The pixels from the press's to the release's, both included; empty for a click (the
    // pointer moved fewer than clickDistance pixels, counted along both axes) and for an empty image.
    static QRect of(QPoint press, QPoint release, const View& view, int clickDistance);
};
