/*
 * Checks the main window's widgets against expectations written by hand in this source, so that an
 * error in the inventory data cannot confirm itself. The fixture starts a complete window through
 * the rig, and its tests then look controls up by object name and read their Qt properties. A
 * table drives the check of kind, caption, geometry and parent, while the other tests cover
 * ranges, alignment, colours, focus and the four displays. One test builds its own rig, because
 * the screen metrics have to be in place before the window starts.
 */
#include "MainWindowRig.h"

#include "ControlInventory.h"
#include "DropDownList.h"
#include "ScrollSlider.h"
#include "Timer.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// One row per control. The rectangle is relative to the direct parent, so txtOffset at (16, 32)
// inside Frame2 at (8, 108) lies at (24, 140) in the window. When inside is empty, the parent must
// be the window itself.
struct Expected {
    const char* name = nullptr;
    const char* className = nullptr;
    const char* caption = nullptr;
    QRect pixels; // at 15 twips per pixel
    const char* inside = nullptr;
};

// Written from the design values, independently of the inventory data.
const Expected kControls[] = {
    { "cmdGrab", "QPushButton", "Grab", { 112, 8, 81, 29 }, "" },
    { "cmdFreerun", "QPushButton", "Freerun", { 200, 8, 81, 29 }, "" },
    { "txtGrabTime", "QLineEdit", "0ms", { 8, 16, 89, 21 }, "" },
    { "Label1", "QLabel", "ビデオチャンネル", { 8, 56, 89, 13 }, "" },
    { "cboChannel", "DropDownList", "", { 104, 52, 105, 20 }, "" },
    { "Label3", "QLabel", "トリガモード", { 32, 84, 65, 13 }, "" },
    { "cboTrigger", "DropDownList", "", { 104, 80, 105, 20 }, "" },
    { "Frame2", "FrameBox", "ビデオオフセット", { 8, 108, 273, 61 }, "" },
    { "txtOffset", "QLineEdit", "0", { 16, 32, 41, 21 }, "Frame2" },
    { "sldOffset", "ScrollSlider", "", { 80, 24, 185, 33 }, "Frame2" },
    { "Label8", "QLabel", "-512", { 80, 12, 25, 13 }, "Frame2" },
    { "Label9", "QLabel", "0", { 168, 12, 9, 13 }, "Frame2" },
    { "Label10", "QLabel", "511", { 240, 12, 25, 13 }, "Frame2" },
    { "Frame3", "FrameBox", "露光時間（トリガモード時のみ有効）", { 8, 176, 273, 61 }, "" },
    { "txtExposure", "QLineEdit", "5", { 16, 32, 41, 21 }, "Frame3" },
    { "Label7", "QLabel", "ms", { 64, 40, 17, 13 }, "Frame3" },
    { "sldExposure", "ScrollSlider", "", { 80, 24, 185, 33 }, "Frame3" },
    { "Label5", "QLabel", "1", { 88, 12, 9, 13 }, "Frame3" },
    { "Label6", "QLabel", "250", { 240, 12, 25, 13 }, "Frame3" },
    { "Label4", "QLabel", "HW２値化モード", { 8, 248, 81, 13 }, "" },
    { "cboImageType", "DropDownList", "", { 96, 244, 185, 20 }, "" },
    { "Frame1", "FrameBox", "ハードウェア２値化レベル", { 8, 272, 273, 65 }, "" },
    { "txtBinLevel", "QLineEdit", "128", { 16, 36, 41, 21 }, "Frame1" },
    { "sldBinLevel", "ScrollSlider", "", { 80, 28, 185, 33 }, "Frame1" },
    { "Label11", "QLabel", "0", { 88, 16, 9, 13 }, "Frame1" },
    { "Label12", "QLabel", "255", { 240, 16, 17, 13 }, "Frame1" },
    { "cmdResetVideoConfFile", "QPushButton", "ビデオ設定ファイル再選択", { 112, 344, 169, 29 }, "" },
    { "cmdSaveImage", "QPushButton", "画像ファイル保存", { 160, 380, 121, 29 }, "" },
    { "Frame4", "FrameBox", "表示サイズ", { 8, 432, 273, 53 }, "" },
    { "cmdDispMinus", "QPushButton", "\uFF0D", { 16, 16, 49, 29 }, "Frame4" },
    { "cmdDispPlus", "QPushButton", "\uFF0B", { 72, 16, 49, 29 }, "Frame4" },
    { "cmdDisp1", "QPushButton", "x1", { 152, 16, 49, 29 }, "Frame4" },
    { "cmdDispFull", "QPushButton", "Full", { 208, 16, 49, 29 }, "Frame4" },
    { "chkAScope", "QCheckBox", "AScope", { 16, 492, 153, 17 }, "" },
};

// Tries the Qt base classes in turn, so push buttons and the check box share the QAbstractButton
// branch and a frame is read by its group box title.
QString captionOf(const QWidget* widget)
{
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text();
    if (const auto* text = qobject_cast<const QLineEdit*>(widget))
        return text->text();
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        return label->text();
    if (const auto* frame = qobject_cast<const QGroupBox*>(widget))
        return frame->title();
    // Lists and sliders end here. Qt treats a null QString as equal to an empty one, so their rows
    // match with an empty caption.
    return {};
}

// The window as the startup leaves it when the chooser is closed without a choice.
class MainWindowInventory : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The answer has to be queued before start(), since the chooser is consulted during
        // startup.
        rig.chooser.answers.append(std::nullopt);
        rig.start();
    }
    // findChild searches recursively, so controls inside frames are found without naming the
    // frame. A missing name or a widget that is not a T gives nullptr.
    template <typename T = QWidget> T* control(const char* name)
    {
        return rig.window->findChild<T*>(QString::fromLatin1(name));
    }
    MainWindowRig rig;
};

} // namespace

// A missing control, the wrong kind, caption, place, size or frame.
TEST_F(MainWindowInventory, EveryControlWithKindCaptionPlaceAndFrame)
{
    for (const Expected& expected : kControls) {
        SCOPED_TRACE(expected.name);
        QWidget* widget = control(expected.name);
        // An ASSERT, because the lines below dereference the widget; the first missing control
        // therefore ends the whole loop.
        ASSERT_NE(widget, nullptr);
        // The meta-object names the actual class, which is stricter than a cast: a plain QComboBox
        // would not pass for a DropDownList.
        EXPECT_STREQ(widget->metaObject()->className(), expected.className);
        EXPECT_EQ(captionOf(widget), QString::fromUtf8(expected.caption));
        EXPECT_EQ(widget->geometry(), expected.pixels);
        const QString inside = QString::fromLatin1(expected.inside);
        if (inside.isEmpty()) {
            EXPECT_EQ(widget->parentWidget(), rig.window.get());
        } else {
            EXPECT_EQ(widget->parentWidget()->objectName(), inside);
        }
        // isVisible() also needs all ancestors to be shown, so this fails if the window or the
        // enclosing frame is hidden.
        EXPECT_TRUE(widget->isVisible());
    }
}

TEST_F(MainWindowInventory, WindowCaptionAndClientSize)
{
    EXPECT_EQ(rig.window->windowTitle(), QStringLiteral("LUMOSample - ビデオ同時取込"));
    EXPECT_EQ(rig.window->size(), QSize(846, 533));
    const Qt::WindowFlags flags = rig.window->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowMinimizeButtonHint) && flags.testFlag(Qt::WindowMaximizeButtonHint)
        && flags.testFlag(Qt::WindowCloseButtonHint));
}

// Placement must use the screen's twips per pixel, not a fixed 15.
TEST(MainWindowMetrics, PlacesInPixelsOfTheInjectedScreen)
{
    MainWindowRig rig;
    // Different values for the two axes, so that swapping horizontal and vertical shows up as well
    // as a fixed 15.
    rig.metrics = { 12.0f, 10.0f };
    rig.chooser.answers.append(std::nullopt);
    rig.start();
    // From the table's pixels: x is 112 * 15 / 12 = 140 and y is 8 * 15 / 10 = 12. The width 81 *
    // 15 / 12 = 101.25 gives 101, and the height 29 * 15 / 10 = 43.5 gives 44.
    EXPECT_EQ(
        rig.window->findChild<QWidget*>(QStringLiteral("cmdGrab"))->geometry(), QRect(140, 12, 101, 44));
    EXPECT_EQ(
        rig.window->findChild<QWidget*>(QStringLiteral("txtBinLevel"))->geometry(), QRect(20, 54, 51, 32));
    // Both sides land on a half and go up: 846 * 15 / 12 = 1057.5 and 533 * 15 / 10 = 799.5.
    EXPECT_EQ(rig.window->size(), QSize(1058, 800));
}

TEST_F(MainWindowInventory, AlignmentAndReadOnly)
{
    for (const char* name : { "txtGrabTime", "txtOffset", "txtExposure", "txtBinLevel" }) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(control<QLineEdit>(name)->alignment() & Qt::AlignRight);
        // Of these four boxes, txtGrabTime alone must stay writable by the user. The std::string
        // makes this a comparison of text, not of pointers.
        EXPECT_EQ(control<QLineEdit>(name)->isReadOnly(), std::string(name) != "txtGrabTime");
    }
    for (const char* name : { "Label1", "Label3", "Label4" })
        EXPECT_TRUE(control<QLabel>(name)->alignment() & Qt::AlignRight) << name;
    for (const char* name : { "Label5", "Label8", "Label11" })
        EXPECT_FALSE(control<QLabel>(name)->alignment() & Qt::AlignRight) << name;
}

TEST_F(MainWindowInventory, SliderRangesTicksAndSteps)
{
    struct SliderCase {
        const char* name;
        int minimum, maximum, tick, value;
    };
    for (const SliderCase& s : { SliderCase { "sldOffset", -512, 511, 32, 0 },
             SliderCase { "sldExposure", 1, 250, 10, 5 }, SliderCase { "sldBinLevel", 0, 255, 32, 128 } }) {
        SCOPED_TRACE(s.name);
        auto* slider = control<ScrollSlider>(s.name);
        EXPECT_EQ(slider->orientation(), Qt::Horizontal);
        EXPECT_EQ(slider->minimum(), s.minimum);
        EXPECT_EQ(slider->maximum(), s.maximum);
        EXPECT_EQ(slider->tickInterval(), s.tick);
        EXPECT_NE(slider->tickPosition(), QSlider::NoTicks);
        EXPECT_EQ(slider->singleStep(), 1);
        EXPECT_EQ(slider->pageStep(), 5);
        // The starting values agree with the captions of the text boxes beside the sliders: 0, 5
        // and 128.
        EXPECT_EQ(slider->Value(), s.value);
    }
}

TEST_F(MainWindowInventory, ListsOnlyButtonsNeverDefaultTimerStill)
{
    for (const char* name : { "cboChannel", "cboTrigger", "cboImageType" }) {
        EXPECT_FALSE(control<DropDownList>(name)->isEditable()) << name;
        EXPECT_EQ(control<DropDownList>(name)->ListCount(), 0) << name;
    }
    // Searches by type instead of by name, so a push button added later is covered too, including
    // one inside a frame.
    for (QPushButton* button : rig.window->findChildren<QPushButton*>()) {
        EXPECT_FALSE(button->autoDefault()) << button->objectName().toStdString();
        EXPECT_FALSE(button->isDefault()) << button->objectName().toStdString();
    }
    auto* timer = rig.window->findChild<Timer*>(QStringLiteral("Timer1"));
    ASSERT_NE(timer, nullptr);
    // Enabled and ticking are separate states: with an interval of 0 the timer stays still
    // although it is enabled. Starting freerun is what writes a working interval.
    EXPECT_TRUE(timer->Enabled());
    EXPECT_EQ(timer->Interval(), 0);
    EXPECT_FALSE(timer->isTicking());
    EXPECT_FALSE(control<QCheckBox>("chkAScope")->isChecked());
}

// The grab time box wears the inactive window colour, not the ordinary text-box white.
TEST_F(MainWindowInventory, GrabTimeBackground)
{
    const QLineEdit* box = control<QLineEdit>("txtGrabTime");
    EXPECT_EQ(
        box->palette().color(QPalette::Base), box->palette().color(QPalette::Inactive, QPalette::Window));
    // Compares with an ordinary text box, because the first check alone would also pass if both
    // boxes had the same colour.
    EXPECT_NE(box->palette().color(QPalette::Base),
        control<QLineEdit>("txtOffset")->palette().color(QPalette::Base));
}

// The focus chain visits the controls in the design order, the displays last; written out here
// rather than taken from the inventory, so that two controls swapped there show.
TEST_F(MainWindowInventory, FocusOrder)
{
    const QStringList expected { "cmdGrab", "cmdSaveImage", "sldBinLevel", "txtBinLevel", "txtOffset",
        "txtExposure", "cmdFreerun", "cboChannel", "cboTrigger", "cboImageType", "sldOffset", "sldExposure",
        "cmdResetVideoConfFile", "txtGrabTime", "cmdDisp1", "cmdDispFull", "cmdDispMinus", "cmdDispPlus",
        "chkAScope", "LumoDisplayEx(0)", "LumoDisplayEx(1)", "LumoDisplayEx(2)", "LumoDisplayEx(3)" };
    QStringList visited;
    QWidget* widget = control("cmdGrab");
    // The focus chain is a ring that also holds widgets outside the list, such as labels, so those
    // are skipped and repeats ignored. The limit of 200 steps ends the walk when an expected name
    // never turns up; the shorter list then fails the comparison.
    for (int step = 0; step < 200 && visited.size() < expected.size(); ++step) {
        if (expected.contains(widget->objectName()) && !visited.contains(widget->objectName()))
            visited.append(widget->objectName());
        widget = widget->nextInFocusChain();
    }
    EXPECT_EQ(visited, expected);
    for (const char* name : { "Label1", "Frame1", "Frame4" })
        EXPECT_EQ(control(name)->focusPolicy(), Qt::NoFocus) << name;
    // Being in the chain does not prove that a widget accepts focus, so the policy is checked
    // separately.
    for (int i = 0; i < 4; ++i)
        EXPECT_NE(rig.displays[static_cast<size_t>(i)]->focusPolicy(), Qt::NoFocus);
}

// The displays start at their design places in the window, not somewhere of their own.
TEST_F(MainWindowInventory, DisplaysAreChildrenAtTheGridCorner)
{
    for (int i = 0; i < 4; ++i) {
        FakeDisplay* display = rig.displays[static_cast<size_t>(i)];
        EXPECT_EQ(display->parentWidget(), rig.window.get());
        EXPECT_EQ(display->objectName(), QStringLiteral("LumoDisplayEx(%1)").arg(i));
        EXPECT_TRUE(display->isVisible());
    }
    // These positions are in twips: at 15 per pixel, 4320 is 288 pixels, just right of the frames
    // ending at 281, and 120 is 8 pixels, level with cmdGrab. Displays 0 and 1 share the top edge,
    // 0 and 2 the left edge.
    EXPECT_EQ(rig.displays[0]->Left(), 4320.0f);
    EXPECT_EQ(rig.displays[0]->Top(), 120.0f);
    EXPECT_EQ(rig.displays[1]->Top(), 120.0f);
    EXPECT_EQ(rig.displays[2]->Left(), 4320.0f);
}
