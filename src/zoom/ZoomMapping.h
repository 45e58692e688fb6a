#pragma once

#include <cstdint>
#include <optional>
#include <vector>

// Arithmetic of a zoomed image view: screen pixel to image pixel, nearest neighbour from the top
// left, and the A-scope trace's row and height.

// A zoom a display takes: positive and finite.
bool isAcceptableZoom(double zoom);

// Screen pixels that show some image pixel, along one axis; at least 1 for a non-empty image and
// never above kMaxZoomedExtent, so that absurd zooms keep scroll ranges in int.
int32_t zoomedExtent(int32_t imagePixels, double zoom);
inline constexpr int32_t kMaxZoomedExtent = 1 << 24;

// The image pixel that screen pixel `screenPixel` (counted from the image's top left) shows.
int32_t sourceIndex(int32_t screenPixel, double zoom, int32_t imagePixels);

// sourceIndex for the screen pixels first .. first + count - 1, into a reused table.
void fillIndexTable(
    std::vector<int32_t>& table, int32_t first, int32_t count, double zoom, int32_t imagePixels);

// The trace's y for a grey level in a viewport of the given height: 0 on the bottom row, 255 on
// the top row.
int32_t traceY(uint8_t level, int32_t viewportHeight);

// The row whose profile the A-scope shows: the row under the pointer when there is one inside
// the image, else the middle row.
int32_t aScopeRow(std::optional<int32_t> rowUnderPointer, int32_t imageHeight);
