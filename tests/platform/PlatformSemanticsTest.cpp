#include "ComponentError.h"
#include "DropDownList.h"
#include "ErrorReport.h"
#include "IgnoreFailure.h"
#include "QtMessageBox.h"
#include "RecordingMessageBox.h"
#include "ScrollSlider.h"
#include "Timer.h"
#include "Twips.h"

#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

// A QTimer with interval 0 fires on every event-loop pass; ours must stay silent.
TEST(Timer, EnabledWithIntervalZeroNeverTicks)
{
    Timer timer;
    EXPECT_TRUE(timer.Enabled());
    EXPECT_EQ(timer.Interval(), 0);
    EXPECT_FALSE(timer.isTicking());
    timer.Interval(50);
    EXPECT_TRUE(timer.isTicking());
    timer.Enabled(false);
    EXPECT_FALSE(timer.isTicking());
    EXPECT_EQ(timer.Interval(), 50); // stopping keeps the interval
    timer.Interval(0);
    timer.Enabled(true);
    EXPECT_FALSE(timer.isTicking());
}

// QComboBox selects entry 0 by itself when filled and then stays silent on setCurrentIndex(0).
TEST(DropDownList, ClickRaisedOncePerSelectionNeverWhileFilling)
{
    DropDownList list;
    QSignalSpy clicks(&list, &DropDownList::Click);
    list.AddItem(QStringLiteral("CH0"));
    list.AddItem(QStringLiteral("CH1"));
    EXPECT_EQ(list.ListIndex(), -1);
    EXPECT_EQ(clicks.count(), 0);
    list.ListIndex(0);
    EXPECT_EQ(clicks.count(), 1);
    list.ListIndex(0); // no change, no click
    EXPECT_EQ(clicks.count(), 1);
    list.setCurrentIndex(1); // as an operator's pick arrives
    EXPECT_EQ(clicks.count(), 2);
    list.AddItem(QStringLiteral("first"), 0); // inserting keeps the selected entry
    EXPECT_EQ(list.ListIndex(), 2);
    list.Clear();
    EXPECT_EQ(clicks.count(), 2);
    EXPECT_EQ(list.ListIndex(), -1);
    EXPECT_THROW(list.ListIndex(0), ComponentError);
    EXPECT_FALSE(list.isEditable());
}

TEST(ScrollSlider, CodeSetsRaiseNothingOperatorMovesRaiseScroll)
{
    ScrollSlider slider;
    slider.setRange(-512, 511);
    QSignalSpy scrolls(&slider, &ScrollSlider::Scroll);
    slider.Value(-12);
    EXPECT_EQ(scrolls.count(), 0);
    slider.setFocus();
    QTest::keyClick(&slider, Qt::Key_Right);
    EXPECT_EQ(scrolls.count(), 1);
    EXPECT_EQ(slider.Value(), -11);
}

// QSlider clamps silently; an out-of-range assignment must fail and keep the value.
TEST(ScrollSlider, OutOfRangeValueIsRefused)
{
    ScrollSlider slider;
    slider.setRange(1, 250);
    slider.Value(5);
    EXPECT_THROW(slider.Value(251), ComponentError);
    EXPECT_THROW(slider.Value(0), ComponentError);
    EXPECT_EQ(slider.Value(), 5);
}

TEST(ErrorReport, EscapingFailureIsShownAndSwallowed)
{
    RecordingMessageBox box;
    ErrorReport report(box, QStringLiteral("LUMOSample"));
    report.run([] { throw ComponentError(380, QStringLiteral("Invalid property value")); });
    report.run([] { throw std::runtime_error("boom"); });
    report.run([] {});
    report.run([] {
        throw ComponentError(
            57, QStringLiteral("Device I/O error"), QStringLiteral("channel 1: cable pulled"));
    });
    ASSERT_EQ(box.shown.size(), 3);
    EXPECT_EQ(box.shown[0].text, QStringLiteral("380 : Invalid property value"));
    EXPECT_EQ(box.shown[0].title, QStringLiteral("LUMOSample"));
    EXPECT_EQ(box.shown[0].icon, MessageIcon::Warning);
    EXPECT_EQ(box.shown[0].detail, QString());
    EXPECT_EQ(box.shown[1].text, QStringLiteral("51 : boom"));
    // The reason behind a failure reaches the box's detail; the text stays number " : " description.
    EXPECT_EQ(box.shown[2].text, QStringLiteral("57 : Device I/O error"));
    EXPECT_EQ(box.shown[2].detail, QStringLiteral("channel 1: cable pulled"));
}

struct QtBoxCase {
    const char* name;
    MessageIcon icon;
    const char* detail;
    QMessageBox::Icon qtIcon;
};

class QtMessageBoxTable : public ::testing::TestWithParam<QtBoxCase> { };

// The real box: catches a detail that changes the text, title, icon or buttons, one that is lost,
// and a details button on a box that has nothing behind it.
TEST_P(QtMessageBoxTable, KeepsTextTitleIconAndButtonsAndCarriesTheDetail)
{
    const auto box = QtMessageBox::create(nullptr, QStringLiteral("取込エラー発生 (220)"),
        QStringLiteral("エラー"), GetParam().icon, QString::fromUtf8(GetParam().detail));
    EXPECT_EQ(box->text(), QStringLiteral("取込エラー発生 (220)"));
    EXPECT_EQ(box->windowTitle(), QStringLiteral("エラー"));
    EXPECT_EQ(box->icon(), GetParam().qtIcon);
    EXPECT_EQ(box->standardButtons(), QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_EQ(box->detailedText(), QString::fromUtf8(GetParam().detail));
    // Qt's details button is an extra button with the action role.
    EXPECT_EQ(box->buttons().size(), GetParam().detail[0] == '\0' ? 1 : 2);
}

INSTANTIATE_TEST_SUITE_P(Boxes, QtMessageBoxTable,
    ::testing::Values(QtBoxCase { "WarningWithDetail", MessageIcon::Warning,
                          "channel 2, camera 192.0.2.12: no frame within 1510 ms", QMessageBox::Warning },
        QtBoxCase { "WarningWithoutDetail", MessageIcon::Warning, "", QMessageBox::Warning },
        QtBoxCase {
            "NoIconWithDetail", MessageIcon::None, "0_a.bmp: No space left on device", QMessageBox::NoIcon }),
    [](const auto& row) { return std::string(row.param.name); });

TEST(IgnoreFailure, SkipsFailingStepOnly)
{
    int ran = 0;
    ignoreFailure([&] { throw ComponentError(1, QStringLiteral("x")); });
    ignoreFailure([&] { ++ran; });
    EXPECT_EQ(ran, 1);
}

TEST(Twips, ConvertsAtScreenResolution)
{
    EXPECT_EQ(twipsToPixels(4095.0f, 15.0f), 273);
    EXPECT_EQ(twipsToPixels(3887.5f, 15.0f), 259);
    EXPECT_FLOAT_EQ(pixelsToTwips(259, 15.0f), 3885.0f);
    const ScreenMetrics metrics = ScreenMetrics::fromPrimaryScreen();
    EXPECT_FLOAT_EQ(metrics.twipsPerPixelX, 15.0f); // offscreen platform: 96 DPI
}
