/*
 * Maps between view and image columns, with 64-bit products so that large widths do not overflow.
 */
#include "ProfileScale.h"

#include <algorithm>

int32_t ProfileScale::columnAt(int x, int viewWidth, int32_t imageWidth)
{
    if (viewWidth <= 0 || imageWidth <= 0)
        return 0;
    const int64_t column = static_cast<int64_t>(std::max(x, 0)) * imageWidth / viewWidth;
    return static_cast<int32_t>(std::min<int64_t>(column, imageWidth - 1));
}

int ProfileScale::xOf(int32_t column, int viewWidth, int32_t imageWidth)
{
    if (viewWidth <= 0 || imageWidth <= 0)
        return 0;
    // Doubling keeps the half column whole: column 0 of 4 in a view 400 wide gives 1 * 400 / 8 =
    // 50.
    const int64_t doubled = (2 * static_cast<int64_t>(std::clamp(column, 0, imageWidth - 1)) + 1) * viewWidth;
    return static_cast<int>(doubled / (2 * static_cast<int64_t>(imageWidth)));
}
