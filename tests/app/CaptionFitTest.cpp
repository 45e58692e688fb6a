#include "ControlInventory.h"
#include "FrameBox.h"
#include "InterfaceFont.h"
#include "MainWindowControls.h"

#include <QApplication>
#include <QFontMetrics>
#include <QScreen>
#include <QStyle>
#include <gtest/gtest.h>

namespace {

using ControlInventory::Control;
using ControlInventory::Kind;

// The width a caption needs inside its control: the text and what the style puts beside it.
int neededWidth(const Control& design, const QWidget& widget)
{
    const QFontMetrics metrics(widget.font());
    const int text = metrics.horizontalAdvance(design.caption);
    const QStyle& style = *widget.style();
    switch (design.kind) {
    case Kind::CommandButton:
        return text + 2 * style.pixelMetric(QStyle::PM_ButtonMargin, nullptr, &widget);
    case Kind::CheckBox:
        return style.pixelMetric(QStyle::PM_IndicatorWidth, nullptr, &widget)
            + style.pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, &widget) + text;
    case Kind::TextBox:
        // The frame and the line edit's own margin of 2 on either side.
        return text + 2 * (style.pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &widget) + 2);
    default:
        return text;
    }
}

} // namespace

// Every caption of the inventory, measured with the interface font, fits its control at the
// design geometry at 96 DPI: no label clipped ("-IW２値化モード"), no frame title running into a
// control of its frame (the scale mark "-512", the zoom buttons).
TEST(CaptionFit, EveryCaptionFitsItsControlAt96Dpi)
{
    ASSERT_EQ(QGuiApplication::primaryScreen()->logicalDotsPerInch(), 96.0);
    QWidget window;
    window.setFont(interfaceFont(QApplication::font()));
    MainWindowControls::build(window, ScreenMetrics {});
    for (const Control& design : ControlInventory::controls()) {
        if (design.caption.isEmpty())
            continue;
        SCOPED_TRACE(design.name.toStdString());
        const QWidget* widget = window.findChild<QWidget*>(design.name);
        ASSERT_NE(widget, nullptr);
        const QFontMetrics metrics(widget->font());
        if (design.kind == Kind::Frame) {
            // A style's own frame draws its border a line below the title, across those controls.
            const auto* frame = qobject_cast<const FrameBox*>(widget);
            ASSERT_NE(frame, nullptr);
            const QRect title = frame->titleRect();
            EXPECT_LE(title.right(), frame->width() - 1);
            for (const QWidget* inside : frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                EXPECT_FALSE(inside->geometry().intersects(title)) << inside->objectName().toStdString();
            continue;
        }
        EXPECT_LE(neededWidth(design, *widget), widget->width()) << design.caption.toStdString();
        EXPECT_LE(metrics.height(), widget->height()) << design.caption.toStdString();
    }
}
