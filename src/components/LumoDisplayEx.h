#pragma once

#include <cstdint>

class LumoImage;
class QWidget;

// An image display control. Placement is in twips; a value read back is the whole-pixel value
// in force, not the one set.
class LumoDisplayEx {
public:
    virtual ~LumoDisplayEx() = default;

    virtual float Left() const = 0;
    virtual void Left(float twips) = 0;
    virtual float Top() const = 0;
    virtual void Top(float twips) = 0;
    virtual float Width() const = 0;
    virtual void Width(float twips) = 0;
    virtual float Height() const = 0;
    virtual void Height(float twips) = 0;

    // Screen pixels per image pixel; a set of 0 or less, or NaN, fails and keeps the zoom.
    virtual double Zoom() const = 0;
    virtual void Zoom(double zoom) = 0;
    // 1 shows the A-scope view, 0 hides it, at once.
    virtual void AScopeMode(int32_t mode) = 0;
    // Blanks the display.
    virtual void Reset() = 0;
    // Shows the content the image holds now.
    virtual void ShowImage(LumoImage& image) = 0;

    // The control itself, for placing it in a window.
    virtual QWidget* widget() = 0;
};
