/*
 * Keeps the image and zoom last set and draws both anew on each paint; the setters only schedule
 * that paint.
 */
#include "NaiveGrayView.h"

#include "DisplayWidget.h"

#include <QPainter>
#include <cmath>

NaiveGrayView::NaiveGrayView(QWidget* parent)
    : QWidget(parent)
{
    // Qt no longer clears the widget first, so paintEvent has to cover every pixel itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void NaiveGrayView::setImage(const QImage& image)
{
    m_image = image;
    update();
}

void NaiveGrayView::setZoom(double zoom)
{
    m_zoom = zoom;
    update();
}

void NaiveGrayView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The same background strips as the display widget, so both paint every pixel once.
    const int shownWidth = std::min(width(), static_cast<int>(std::ceil(m_image.width() * m_zoom)));
    const int shownHeight = std::min(height(), static_cast<int>(std::ceil(m_image.height() * m_zoom)));
    // A 640 x 480 image at zoom 0.25 in a 273 x 257 widget leaves strips of 113 x 257 and 160 x
    // 137.
    painter.fillRect(QRect(shownWidth, 0, width() - shownWidth, height()), DisplayWidget::backgroundColor());
    painter.fillRect(
        QRect(0, shownHeight, shownWidth, height() - shownHeight), DisplayWidget::backgroundColor());
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // Scaled only after the strips, which are in widget pixels.
    painter.scale(m_zoom, m_zoom);
    painter.drawImage(QPointF(0, 0), m_image);
}
