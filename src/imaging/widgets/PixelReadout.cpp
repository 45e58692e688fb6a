#include "PixelReadout.h"

#include <algorithm>

namespace {

// Below and right of the pointer, clear of the cursor's arrow.
constexpr int kOffset = 14;

} // namespace

PixelReadout::PixelReadout(QWidget* parent)
    : QLabel(parent)
{
    setObjectName(QStringLiteral("pixelReadout"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The colours and frame of a tooltip, which is what a Qt user reads such a hint as.
    setForegroundRole(QPalette::ToolTipText);
    setBackgroundRole(QPalette::ToolTipBase);
    setAutoFillBackground(true);
    setFrameShape(QFrame::Box);
    setMargin(2);
    hide();
}

QString PixelReadout::textFor(int32_t x, int32_t y, uint8_t level)
{
    return QStringLiteral("x %1, y %2: %3").arg(x).arg(y).arg(level);
}

void PixelReadout::showAt(const QString& text, QPoint pointer, const QRect& area)
{
    setText(text);
    resize(sizeHint());
    // Flipped to the pointer's other side where it would leave the area, then held inside it.
    int left = pointer.x() + kOffset;
    int top = pointer.y() + kOffset;
    if (left + width() > area.right() + 1)
        left = pointer.x() - kOffset - width();
    if (top + height() > area.bottom() + 1)
        top = pointer.y() - kOffset - height();
    left = std::max(area.left(), std::min(left, area.right() + 1 - width()));
    top = std::max(area.top(), std::min(top, area.bottom() + 1 - height()));
    move(left, top);
    show();
    raise();
}
