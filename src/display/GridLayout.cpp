/*
 * Works out the size of the grid's displays and where its second column and row start.
 */
#include "GridLayout.h"

#include <algorithm>

GridDisplaySize gridDisplaySize(float outerWidth, float outerHeight, float left0, float top0)
{
    const float width = (outerWidth - left0 - gridHorizontalAllowance) / 2.0f;
    // With an outer height of 8600 and top0 100: (8600 - 100 - 500) / 2 = 4000.
    const float height = (outerHeight - top0 - gridVerticalAllowance) / 2.0f;
    return { std::max(width, 0.0f), std::max(height, 0.0f) };
}

GridLowerRightPlacement gridLowerRightPlacement(float left0, float top0, float width0, float height0)
{
    return { left0 + width0 + gridGap, top0 + height0 + gridGap };
}
