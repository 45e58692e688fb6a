#include "MainWindowControls.h"

#include "CachedPanelStyle.h"
#include "ControlInventory.h"
#include "DropDownList.h"
#include "FrameBox.h"
#include "ScrollSlider.h"
#include "Timer.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

using ControlInventory::Control;
using ControlInventory::Kind;

QWidget* createButton(const Control& design, QWidget* parent)
{
    auto* button = new QPushButton(design.caption, parent);
    // The window has no default button: Enter must not press one.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

QWidget* createTextBox(const Control& design, QWidget* parent)
{
    auto* text = new QLineEdit(design.caption, parent);
    text->setAlignment(design.alignment);
    text->setReadOnly(design.readOnly);
    return text;
}

QWidget* createLabel(const Control& design, QWidget* parent)
{
    auto* label = new QLabel(design.caption, parent);
    label->setAlignment(design.alignment);
    return label;
}

QWidget* createSlider(const Control& design, QWidget* parent)
{
    auto* slider = new ScrollSlider(parent);
    slider->setRange(design.slider.minimum, design.slider.maximum);
    slider->setTickPosition(QSlider::TicksBelow);
    slider->setTickInterval(design.slider.tickInterval);
    slider->setSingleStep(design.slider.smallStep);
    slider->setPageStep(design.slider.largeStep);
    slider->Value(design.slider.value);
    return slider;
}

QWidget* create(const Control& design, QWidget* parent)
{
    switch (design.kind) {
    case Kind::CommandButton:
        return createButton(design, parent);
    case Kind::TextBox:
        return createTextBox(design, parent);
    case Kind::Label:
        return createLabel(design, parent);
    case Kind::DropDownList:
        return new DropDownList(parent);
    case Kind::Frame:
        return new FrameBox(design.caption, parent);
    case Kind::Slider:
        return createSlider(design, parent);
    case Kind::CheckBox:
        return new QCheckBox(design.caption, parent);
    }
    return nullptr;
}

void place(QWidget& widget, const ControlInventory::TwipsRect& rect, ScreenMetrics metrics)
{
    widget.setGeometry(twipsToPixels(rect.left, metrics.twipsPerPixelX),
        twipsToPixels(rect.top, metrics.twipsPerPixelY), twipsToPixels(rect.width, metrics.twipsPerPixelX),
        twipsToPixels(rect.height, metrics.twipsPerPixelY));
}

template <typename T> T* find(const QHash<QString, QWidget*>& widgets, const char* name)
{
    return qobject_cast<T*>(widgets.value(QString::fromLatin1(name)));
}

} // namespace

MainWindowControls MainWindowControls::build(QWidget& window, ScreenMetrics metrics)
{
    QHash<QString, QWidget*> widgets;
    for (const Control& design : ControlInventory::controls()) {
        QWidget* parent = design.inside.isEmpty() ? &window : widgets.value(design.inside);
        QWidget* widget = create(design, parent);
        widget->setObjectName(design.name);
        place(*widget, design.place, metrics);
        widgets.insert(design.name, widget);
    }

    MainWindowControls c;
    c.cmdGrab = find<QPushButton>(widgets, "cmdGrab");
    c.cmdFreerun = find<QPushButton>(widgets, "cmdFreerun");
    c.txtGrabTime = find<QLineEdit>(widgets, "txtGrabTime");
    c.cboChannel = find<DropDownList>(widgets, "cboChannel");
    c.cboTrigger = find<DropDownList>(widgets, "cboTrigger");
    c.Frame2 = find<QGroupBox>(widgets, "Frame2");
    c.txtOffset = find<QLineEdit>(widgets, "txtOffset");
    c.sldOffset = find<ScrollSlider>(widgets, "sldOffset");
    c.Frame3 = find<QGroupBox>(widgets, "Frame3");
    c.txtExposure = find<QLineEdit>(widgets, "txtExposure");
    c.sldExposure = find<ScrollSlider>(widgets, "sldExposure");
    c.cboImageType = find<DropDownList>(widgets, "cboImageType");
    c.Frame1 = find<QGroupBox>(widgets, "Frame1");
    c.txtBinLevel = find<QLineEdit>(widgets, "txtBinLevel");
    c.sldBinLevel = find<ScrollSlider>(widgets, "sldBinLevel");
    c.cmdResetVideoConfFile = find<QPushButton>(widgets, "cmdResetVideoConfFile");
    c.cmdSaveImage = find<QPushButton>(widgets, "cmdSaveImage");
    c.Frame4 = find<QGroupBox>(widgets, "Frame4");
    c.cmdDispMinus = find<QPushButton>(widgets, "cmdDispMinus");
    c.cmdDispPlus = find<QPushButton>(widgets, "cmdDispPlus");
    c.cmdDisp1 = find<QPushButton>(widgets, "cmdDisp1");
    c.cmdDispFull = find<QPushButton>(widgets, "cmdDispFull");
    c.chkAScope = find<QCheckBox>(widgets, "chkAScope");

    // The system colour of inactive window borders has no Qt role of its own; the inactive
    // window background is the nearest, and like it a neutral grey in every common style.
    QPalette palette = c.txtGrabTime->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Inactive, QPalette::Window));
    c.txtGrabTime->setPalette(palette);
    // The rounded corners of its frame show the window's background: filled with that colour the
    // box is opaque, so that a new grab time repaints the box alone, not the window beneath it.
    c.txtGrabTime->setBackgroundRole(QPalette::Window);
    c.txtGrabTime->setAutoFillBackground(true);
    // Digits, a point and "ms" need no shaping, which a new grab time would otherwise cost on
    // every grab: the same glyphs in the same places (tests/app/GrabTimeBoxTest.cpp).
    QFont plain = c.txtGrabTime->font();
    plain.setStyleStrategy(QFont::PreferNoShaping);
    c.txtGrabTime->setFont(plain);
    // Nor need its frame be drawn again for each new time.
    CachedPanelStyle::install(*c.txtGrabTime);

    c.Timer1 = new Timer(&window);
    c.Timer1->setObjectName(QStringLiteral("Timer1"));
    return c;
}
