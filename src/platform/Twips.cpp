/*
 * Converts between twips and pixels with a factor taken from the screen's DPI.
 */
#include "Twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

ScreenMetrics ScreenMetrics::fromPrimaryScreen()
{
    ScreenMetrics metrics;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // A screen that reports no DPI keeps the default of 15; 144 DPI gives 10.
        if (screen->logicalDotsPerInchX() > 0)
            metrics.twipsPerPixelX = static_cast<float>(1440.0 / screen->logicalDotsPerInchX());
        if (screen->logicalDotsPerInchY() > 0)
            metrics.twipsPerPixelY = static_cast<float>(1440.0 / screen->logicalDotsPerInchY());
    }
    return metrics;
}

int twipsToPixels(float twips, float twipsPerPixel)
{
    // Halves round away from zero: 22.5 twips at 15 give 2 pixels.
    return static_cast<int>(std::lround(static_cast<double>(twips) / twipsPerPixel));
}

float pixelsToTwips(int pixels, float twipsPerPixel) { return static_cast<float>(pixels) * twipsPerPixel; }
