#pragma once

#include "ImageFrame.h"
#include "LumoDisplayEx.h"
#include "PixelReadout.h"
#include "Twips.h"
#include "VisibleRaster.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <memory>
#include <optional>

// An image display: shows the frame an image held at ShowImage, zoomed nearest-neighbour from the
// top left, with scroll bars when the zoomed image outgrows the viewport.
//
// A-scope rule: the trace is the grey-level profile of the image row under the mouse pointer while
// the pointer is over the image, and of the middle row (height / 2) otherwise. It spans the image
// columns on screen, level 0 on the viewport's bottom row and 255 on its top row.
//
// Pixel readout: while the pointer is over the image, a tooltip-like label beside it gives the
// image column, row and grey level there, read from the frame shown (not from the screen), at any
// zoom and in A-scope mode; it goes when the pointer leaves the image or the display.
//
// Caption: a small picture given from outside (the channel's health line) drawn over the top left
// of the viewport after the image and the trace, the same at every zoom. It is drawn from the
// picture as given, so a display's paint after each grab pays one small copy for it.
//
// Marked region: a rectangle of image pixels given from outside (the inspector's region), outlined
// over the image through the same zoom and scroll as the picture; drawn only while one is set.
class DisplayWidget : public QAbstractScrollArea, public LumoDisplayEx {
    Q_OBJECT

public:
    explicit DisplayWidget(ScreenMetrics metrics, QWidget* parent = nullptr);

    // The plain background of a blank display and around an image smaller than the viewport.
    static QColor backgroundColor();
    // The colour of the A-scope trace.
    static QColor traceColor();
    // The colour of the marked region's outline.
    static QColor regionColor();

    float Left() const override;
    void Left(float twips) override;
    float Top() const override;
    void Top(float twips) override;
    float Width() const override;
    void Width(float twips) override;
    float Height() const override;
    void Height(float twips) override;

    double Zoom() const override;
    // Refuses a zoom that is not positive and finite; the old zoom stays.
    void Zoom(double zoom) override;
    // Any value but 0 shows the A-scope view.
    void AScopeMode(int32_t mode) override;
    int32_t AScopeMode() const { return m_aScopeMode; }
    void Reset() override;
    void ShowImage(LumoImage& image) override;

    // Replaces the caption; a null picture removes it. Repaints only where the captions lie.
    void setCaption(const QPixmap& picture);
    // Where the caption is drawn, in viewport coordinates; empty without one.
    QRect captionRect() const;

    // The frame shown, shared; null before the first ShowImage and after Reset.
    std::shared_ptr<const ImageFrame> frame() const { return m_frame; }
    // The scroll bars' values: the zoomed image's pixel at the viewport's top left.
    QPoint scrollPosition() const;
    // The image row the A-scope trace shows (or would show, with the A-scope off); 0 without a frame.
    int32_t traceRow() const;
    // Outlines these image pixels (cut to the image when drawn); an empty rectangle removes it.
    void setMarkedRegion(const QRect& imagePixels);
    const QRect& markedRegion() const { return m_markedRegion; }

    QWidget* widget() override { return this; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    QSize zoomedSize() const;
    // The part of the zoomed image inside the viewport, in zoomed-image pixels.
    QRect visibleImageRect() const;
    std::optional<int32_t> rowUnderPointer() const;
    // The image pixel under the pointer, if it is over the image.
    std::optional<QPoint> pixelUnderPointer() const;
    void updateReadout();
    // The viewport's size once the bars the zoomed extent needs are shown and the others hidden.
    QSize viewportSizeFor(QSize extent) const;
    void updateScrollBars();
    void pointerMoved(std::optional<QPoint> position);
    void paintBackgroundAround(QPainter& painter, const QRect& visible) const;
    void paintTrace(QPainter& painter) const;
    void paintMarkedRegion(QPainter& painter) const;

    ScreenMetrics m_metrics;
    double m_zoom = 1.0;
    int32_t m_aScopeMode = 0;
    std::shared_ptr<const ImageFrame> m_frame;
    std::optional<QPoint> m_pointer;
    VisibleRaster m_raster;
    // Owned by this widget: a child beside the viewport, so that the viewport's picture stays the image's.
    PixelReadout* m_readout;
    QPixmap m_caption;
    QRect m_markedRegion;
};
