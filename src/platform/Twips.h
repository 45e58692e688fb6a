#pragma once

class QWidget;

// The screen's twips per pixel (1440 / logical DPI; 15 at 96 DPI).
struct ScreenMetrics {
    float twipsPerPixelX = 15.0f;
    float twipsPerPixelY = 15.0f;

    // Reads the primary screen; 96 DPI when there is none.
    static ScreenMetrics fromPrimaryScreen();
};

// Twips to whole pixels, rounded to nearest; a control holds whole pixels only.
int twipsToPixels(float twips, float twipsPerPixel);
float pixelsToTwips(int pixels, float twipsPerPixel);
