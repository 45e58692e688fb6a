#pragma once

#include <QLabel>
#include <cstdint>

// The pixel readout of a display: a small tooltip-like label over the display that gives the image
// position and grey level under the pointer, placed beside the pointer and kept inside the
// viewport. It never takes the mouse, so the display underneath sees every move.
class PixelReadout : public QLabel {
    Q_OBJECT

public:
    explicit PixelReadout(QWidget* parent);

    // "x 12, y 34: 128": image column and row from 0, and the level 0..255.
    static QString textFor(int32_t x, int32_t y, uint8_t level);

    // Shows the text beside pointer (in parent coordinates), inside area.
    void showAt(const QString& text, QPoint pointer, const QRect& area);
};
