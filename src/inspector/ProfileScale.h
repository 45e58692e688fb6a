#pragma once

#include <cstdint>

// The inspector's profile view: an image row's columns spread over the view's width, levels 0 at
// the bottom and 255 at the top (as the display's A-scope trace).
class ProfileScale {
public:
    // The image column under view column x; held to the row, 0 for an empty row or view.
    static int32_t columnAt(int x, int viewWidth, int32_t imageWidth);
    // The view column that shows the middle of an image column.
    static int xOf(int32_t column, int viewWidth, int32_t imageWidth);
};
