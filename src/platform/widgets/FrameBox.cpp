#include "FrameBox.h"

#include <QPainter>
#include <qdrawutil.h>

namespace {
// From the frame's left edge to the title, and around the title where the border is cut.
constexpr int kTitleIndent = 6;
constexpr int kTitlePadding = 2;
} // namespace

FrameBox::FrameBox(const QString& title, QWidget* parent)
    : QGroupBox(title, parent)
{
}

QRect FrameBox::titleRect() const
{
    if (title().isEmpty())
        return {};
    const QFontMetrics metrics(font());
    const QRect ink = metrics.tightBoundingRect(title());
    return { kTitleIndent, 0, metrics.horizontalAdvance(title()) + 2 * kTitlePadding, ink.height() };
}

void FrameBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect titleArea = titleRect();
    // The etched line of a classic frame; the styles' own group box frames add a title line of
    // their own above it.
    painter.save();
    painter.setClipRegion(QRegion(rect()).subtracted(titleArea));
    qDrawShadeRect(&painter, rect().adjusted(0, titleArea.height() / 2, 0, 0), palette(), true, 1, 0);
    painter.restore();
    if (titleArea.isEmpty())
        return;
    // The glyphs' top on the title's top: the baseline sits as far down as the ink rises.
    const QFontMetrics metrics(font());
    const int baseline = -metrics.tightBoundingRect(title()).top();
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    painter.drawText(QPoint(titleArea.left() + kTitlePadding, baseline), title());
}
