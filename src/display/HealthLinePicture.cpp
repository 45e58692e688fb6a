/*
 * Draws a line of text into a boxed pixmap no larger than the display has room for, or returns a
 * null one.
 */
#include "HealthLinePicture.h"

#include <QFontMetrics>
#include <QPainter>
#include <QWidget>
#include <algorithm>

namespace HealthLinePicture {

namespace {

// Room left around the picture within the display, and around the text within the box.
constexpr int kMargin = 6;
constexpr int kPadding = 3;

} // namespace

QPixmap of(const QString& text, const QWidget& display)
{
    const int room = display.width() - kMargin;
    const QFontMetrics metrics(display.font());
    // Below this width not even one average character would fit between the paddings.
    if (text.isEmpty() || room <= 2 * kPadding + metrics.averageCharWidth())
        return {};
    // The further 2 is the border, one pixel on each side: a display 200 wide has room 194 and
    // leaves the text 186.
    const QString shown = metrics.elidedText(text, Qt::ElideRight, room - 2 * kPadding - 2);
    const QSize size(
        std::min(room, metrics.horizontalAdvance(shown) + 2 * kPadding + 2), metrics.height() + 2 * kPadding);
    if (size.height() > display.height() - kMargin)
        return {};
    const qreal ratio = display.devicePixelRatioF();
    // The pixmap is allocated in device pixels; with the ratio set on it, the painting below works
    // in the display's logical units.
    QPixmap picture(size * ratio);
    picture.setDevicePixelRatio(ratio);
    const QPalette& palette = display.palette();
    QPainter painter(&picture);
    const QRect box(QPoint(0, 0), size);
    painter.fillRect(box, palette.color(QPalette::ToolTipBase));
    painter.setPen(palette.color(QPalette::ToolTipText));
    // A one-pixel outline reaches one pixel beyond its rectangle's width and height, so the box is
    // shrunk to keep the right and bottom edges inside.
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    painter.setFont(display.font());
    painter.drawText(
        box.adjusted(kPadding + 1, 0, -kPadding - 1, 0), Qt::AlignVCenter | Qt::AlignLeft, shown);
    return picture;
}

} // namespace HealthLinePicture
