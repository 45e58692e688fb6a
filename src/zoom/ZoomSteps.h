#pragma once

#include "Twips.h"

#include <cstdint>
#include <optional>

// The zoom arithmetic of the grid's four buttons; a zoom is screen pixels per image pixel.

inline constexpr double zoomStep = 0.5;
inline constexpr double lowerZoomLimit = 0.5;
inline constexpr double upperZoomLimit = 10.0;
inline constexpr double unitZoom = 1.0;

// The smaller of the two ratios at which an image fits the display's whole extent in unrounded
// pixels (equal ratios give the vertical one); none when the image or the display has no pixels.
std::optional<double> fitZoom(float displayWidthTwips, float displayHeightTwips, ScreenMetrics metrics,
    int32_t imageWidth, int32_t imageHeight);

// One step out; none when the step would reach 0 or below, which a display does not take.
std::optional<double> zoomedOut(double zoom);
// One step in.
double zoomedIn(double zoom);

// "－" stays usable while display 0's zoom is above the lower limit.
bool zoomOutEnabled(double zoom0);
// "＋" stays usable up to the upper limit, the limit itself included.
bool zoomInEnabled(double zoom0);
