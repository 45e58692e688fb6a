/*
 * Draws stored histogram bins as bars and the level as a line over them. setHistogram keeps the
 * data with its peak and requests a repaint; paintEvent later reads only that state, and
 * HistogramScale turns it into pixels for the widget's current size.
 */
#include "HistogramView.h"

#include <QPainter>
#include <algorithm>

HistogramView::HistogramView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("histogram"));
    setMinimumSize(256, 100);
    // Qt no longer clears the background, so paintEvent has to fill the whole rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QColor HistogramView::barColor() { return QColor(0x60, 0x60, 0x60); }

QColor HistogramView::whiteBarColor() { return QColor(0xb0, 0xb0, 0xb0); }

QColor HistogramView::markerColor() { return QColor(0xe0, 0x20, 0x20); }

QSize HistogramView::sizeHint() const { return { 512, 160 }; }

void HistogramView::setHistogram(const Bins& bins, int level, HistogramScale::Axis axis)
{
    if (bins == m_bins && level == m_level && axis == m_axis)
        return;
    m_bins = bins;
    m_peak = *std::max_element(m_bins.begin(), m_bins.end());
    m_level = level;
    m_axis = axis;
    update();
}

void HistogramView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    const int w = width();
    const int h = height();
    for (int bin = 0; bin < 256; ++bin) {
        const int bar = HistogramScale::barHeight(m_bins[static_cast<size_t>(bin)], m_peak, h, m_axis);
        if (bar == 0)
            continue;
        const int left = HistogramScale::binLeft(bin, w);
        // At least one column per bin, so that a narrow view still shows every bin with pixels.
        const int right = std::max(HistogramScale::binLeft(bin + 1, w), left + 1);
        // In a view 128 wide, bins 0 and 1 both land on column 0; the later bar covers only its
        // own height, so a taller earlier one still shows above it.
        painter.fillRect(
            QRect(left, h - bar, right - left, bar), bin > m_level ? whiteBarColor() : barColor());
    }
    painter.setPen(QPen(markerColor(), 1));
    const int marker = HistogramScale::levelMarkerX(m_level, w);
    painter.drawLine(marker, 0, marker, h - 1);
}
