#pragma once

#include "HistogramScale.h"

#include <QWidget>
#include <array>
#include <cstdint>

// The 256 bins of a histogram as bars, linear or logarithmic, with the binarization level as a
// vertical marker; the bars above the level (those the 1-bit image makes white) drawn lighter.
class HistogramView : public QWidget {
    Q_OBJECT

public:
    using Bins = std::array<uint64_t, 256>;

    explicit HistogramView(QWidget* parent = nullptr);

    static QColor barColor();
    static QColor whiteBarColor();
    static QColor markerColor();

    // Repaints only when something changed.
    void setHistogram(const Bins& bins, int level, HistogramScale::Axis axis);
    const Bins& bins() const { return m_bins; }
    int level() const { return m_level; }
    HistogramScale::Axis axis() const { return m_axis; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Bins m_bins {};
    uint64_t m_peak = 0;
    int m_level = 0;
    HistogramScale::Axis m_axis = HistogramScale::Axis::Linear;
};
