#pragma once

// The arithmetic of the 2x2 display grid, in single-precision twips.

inline constexpr float gridHorizontalAllowance = 200.0f;
inline constexpr float gridVerticalAllowance = 500.0f;
inline constexpr float gridGap = 50.0f;

struct GridDisplaySize {
    float width;
    float height;
};

// The size of every display: half of what the outer size leaves right of and below display 0's
// corner after the allowances; 0 when the window is smaller than that, since a control takes no
// negative size.
GridDisplaySize gridDisplaySize(float outerWidth, float outerHeight, float left0, float top0);

struct GridLowerRightPlacement {
    float rightColumnLeft;
    float lowerRowTop;
};

// Where the right column and the lower row begin, from display 0's placement in force.
GridLowerRightPlacement gridLowerRightPlacement(float left0, float top0, float width0, float height0);
