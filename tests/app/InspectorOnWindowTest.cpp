#include "DisplayInspectors.h"
#include "DisplayWidget.h"
#include "FiguresTable.h"
#include "FrameStatistics.h"
#include "HistogramView.h"
#include "InspectorTexts.h"
#include "InspectorWindow.h"
#include "MainWindowRig.h"
#include "ProfileView.h"
#include "ScrollSlider.h"
#include "SimulatedWindowParts.h"
#include "frmMain.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using Row = FiguresTable::Row;
using Column = FiguresTable::Column;

// The real window on the simulated board (moving test patterns, a new picture on every grab).
class InspectorOnTheWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        parts.chooser.answers.append(
            qEnvironmentVariable("LUMO_SOURCE_DIR") + QStringLiteral("/samples/four-channel.ini"));
        window = std::make_unique<frmMain>(parts.services());
        ASSERT_TRUE(window->state().blnVideoOpen);
        ASSERT_NE(window->inspectors(), nullptr);
    }

    DisplayWidget& display(int i) { return *dynamic_cast<DisplayWidget*>(window->display(i)); }
    DisplayInspectors& inspectors() { return *window->inspectors(); }
    InspectorWindow& opened(int i)
    {
        inspectors().action(i)->trigger();
        return *inspectors().inspector(i);
    }
    void pressKey(QWidget* receiver, Qt::Key key)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QStringLiteral("h"));
        QApplication::sendEvent(receiver, &press);
    }
    // The frame figures as the inspector must show them for the display's frame now.
    static QString meanOf(const ImageFrame& frame)
    {
        return InspectorTexts::mean(FrameStatistics::of(frame));
    }

    SimulatedWindowParts parts;
    std::unique_ptr<frmMain> window;
};

// Catches an inspector that opens by itself, an entry missing from a display's context menu, the
// entry of one display opening another channel's inspector, and the key taken away from the
// window's controls when the pointer is not over a display.
TEST_F(InspectorOnTheWindow, OpensFromTheDisplayOnlyWhenAsked)
{
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(inspectors().inspector(i), nullptr);
        EXPECT_EQ(display(i).contextMenuPolicy(), Qt::ActionsContextMenu);
        ASSERT_EQ(display(i).actions().size(), 1);
        EXPECT_EQ(display(i).actions()[0]->text(), QStringLiteral("ヒストグラム...\tH"));
    }
    for (QWidget* top : QApplication::topLevelWidgets())
        EXPECT_FALSE(top != window.get() && top->isVisible()) << top->objectName().toStdString();

    InspectorWindow& two = opened(2);
    EXPECT_TRUE(two.isVisible());
    EXPECT_EQ(two.windowTitle(), QStringLiteral("ヒストグラム CH2"));
    EXPECT_EQ(two.frame(), display(2).frame());
    EXPECT_EQ(two.figures().text(Row::Mean, Column::Frame), meanOf(*display(2).frame()));
    EXPECT_EQ(inspectors().inspector(0), nullptr);

    // The key opens the inspector of the display under the pointer, from the display with the
    // focus or from a button that leaves the key unused.
    QCursor::setPos(display(1).mapToGlobal(QPoint(20, 20)));
    pressKey(window->controls().cmdGrab, Qt::Key_H);
    ASSERT_NE(inspectors().inspector(1), nullptr);
    EXPECT_TRUE(inspectors().inspector(1)->isVisible());
    EXPECT_EQ(inspectors().inspector(1)->windowTitle(), QStringLiteral("ヒストグラム CH1"));
    QCursor::setPos(window->mapToGlobal(QPoint(10, 300)));
    pressKey(&display(3), Qt::Key_H);
    EXPECT_EQ(inspectors().inspector(3), nullptr) << "opened with the pointer over the control column";
    pressKey(window->controls().cmdGrab, Qt::Key_G);
    EXPECT_EQ(inspectors().inspector(0), nullptr);
    EXPECT_TRUE(parts.messageBox.shown.isEmpty());
}

// Catches figures worked out on the grab (the tick pays for them), an inspector that does not
// follow the next grab on its own refresh, and a level marker that stays where the inspector was
// opened when the operator moves the level slider.
TEST_F(InspectorOnTheWindow, FollowsGrabsAndTheLevelSlider)
{
    InspectorWindow& inspector = opened(0);
    const auto before = display(0).frame();
    window->controls().cmdGrab->click();
    ASSERT_NE(display(0).frame(), before);
    EXPECT_EQ(inspector.frame(), before);
    inspector.refresh();
    EXPECT_EQ(inspector.frame(), display(0).frame());
    EXPECT_EQ(inspector.figures().text(Row::Deviation, Column::Frame),
        InspectorTexts::deviation(FrameStatistics::of(*display(0).frame())));

    ScrollSlider* slider = window->findChild<ScrollSlider*>(QStringLiteral("sldBinLevel"));
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(inspector.histogram().level(), slider->Value());
    QTest::keyClick(slider, Qt::Key_PageUp);
    ASSERT_NE(slider->Value(), 128);
    int32_t boardLevel = 0;
    parts.board.GetBinLevel(boardLevel);
    EXPECT_EQ(boardLevel, slider->Value()) << "the slider's own handler";
    inspector.refresh();
    EXPECT_EQ(inspector.histogram().level(), slider->Value());
    EXPECT_EQ(inspector.figures().text(Row::White, Column::Frame),
        InspectorTexts::white(FrameStatistics::of(*display(0).frame()), slider->Value(), false));
}

// A region dragged on a display of the window at the "x1" zoom, and the A-scope switch of the
// window: catches the drag not reaching the inspector through the window's display, and a profile
// of another row than the trace's.
TEST_F(InspectorOnTheWindow, RegionAndAScopeRow)
{
    window->controls().cmdDisp1->click();
    InspectorWindow& inspector = opened(1);
    QWidget* viewport = display(1).viewport();
    auto mouse = [viewport](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent event(
            type, QPointF(at), viewport->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
    };
    mouse(QEvent::MouseButtonPress, QPoint(10, 20), Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseMove, QPoint(70, 50), Qt::NoButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, QPoint(70, 50), Qt::LeftButton, Qt::NoButton);
    const QRect region(QPoint(10, 20), QPoint(70, 50));
    inspector.refresh();
    EXPECT_EQ(inspector.regionText(), InspectorTexts::region(region));
    EXPECT_EQ(inspector.figures().text(Row::Maximum, Column::Region),
        InspectorTexts::maximum(FrameStatistics::of(*display(1).frame(), region)));

    EXPECT_FALSE(inspector.profileShown());
    window->controls().chkAScope->click();
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(viewport, &leave);
    inspector.refresh();
    EXPECT_TRUE(inspector.profileShown());
    EXPECT_EQ(inspector.rowText(), InspectorTexts::profileRow(display(1).frame()->height / 2));
    mouse(QEvent::MouseMove, QPoint(30, 33), Qt::NoButton, Qt::NoButton);
    inspector.refresh();
    EXPECT_EQ(inspector.rowText(), InspectorTexts::profileRow(33));
    EXPECT_EQ(inspector.profile().profile().size(), static_cast<size_t>(display(1).frame()->width));
    EXPECT_EQ(inspector.profile().profile()[30], display(1).frame()->level(30, 33));
}

// Catches a closed inspector that keeps the frame from the board's pool, and inspectors left open
// when the main window closes.
TEST_F(InspectorOnTheWindow, ClosingLetsGoOfTheFrame)
{
    InspectorWindow& inspector = opened(3);
    const auto frame = display(3).frame();
    ASSERT_EQ(inspector.frame(), frame);
    const long held = frame.use_count();
    inspector.close();
    EXPECT_EQ(frame.use_count(), held - 1);
    EXPECT_FALSE(inspector.timer().isActive());

    InspectorWindow& again = opened(3);
    EXPECT_EQ(&again, &inspector) << "one inspector per display, kept";
    EXPECT_TRUE(again.isVisible());
    window->close();
    EXPECT_FALSE(again.isVisible());
    EXPECT_FALSE(again.timer().isActive());
}

// Displays of another kind get no inspector; the window with them starts as it did.
TEST(InspectorOnFakeDisplays, NoEntryAndNoInspector)
{
    MainWindowRig rig;
    rig.startReady();
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(rig.window->inspectors()->action(i), nullptr);
        EXPECT_TRUE(rig.displays[static_cast<size_t>(i)]->actions().isEmpty());
        rig.window->inspectors()->open(i);
        EXPECT_EQ(rig.window->inspectors()->inspector(i), nullptr);
    }
}

} // namespace
