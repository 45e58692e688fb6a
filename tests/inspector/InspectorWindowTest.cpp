#include "InspectorWindow.h"
#include "DisplayWidget.h"
#include "ErrorReport.h"
#include "FiguresTable.h"
#include "FrameStatistics.h"
#include "HistogramView.h"
#include "ImageBuffer.h"
#include "InspectorTexts.h"
#include "ProfileView.h"
#include "RecordingMessageBox.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using Row = FiguresTable::Row;
using Column = FiguresTable::Column;

std::shared_ptr<ImageFrame> frameOf(int32_t width, int32_t height, ImageContent content = ImageContent::Grey)
{
    // Level x * 7 + y * 13 (mod 256): rows and columns differ, so a wrong row or region shows.
    auto frame = std::make_shared<ImageFrame>();
    frame->width = width;
    frame->height = height;
    frame->content = content;
    if (frame->hasGrey()) {
        frame->grey.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x)
                frame->grey[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)]
                    = static_cast<uint8_t>((x * 7 + y * 13) % 256);
    }
    if (frame->hasBinary()) {
        frame->binary.assign(static_cast<size_t>(frame->binaryStride()) * static_cast<size_t>(height), 0);
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; x += 3)
                frame->binary[static_cast<size_t>(y) * static_cast<size_t>(frame->binaryStride())
                    + static_cast<size_t>(x / 8)]
                    |= static_cast<uint8_t>(0x80u >> (x % 8));
    }
    return frame;
}

// The figures a column must show: the same texts of the same statistics.
void expectFigures(
    const FiguresTable& table, Column column, const LevelStatistics& s, int level, bool binaryOnly)
{
    EXPECT_EQ(table.text(Row::Minimum, column), InspectorTexts::minimum(s));
    EXPECT_EQ(table.text(Row::Maximum, column), InspectorTexts::maximum(s));
    EXPECT_EQ(table.text(Row::Mean, column), InspectorTexts::mean(s));
    EXPECT_EQ(table.text(Row::Deviation, column), InspectorTexts::deviation(s));
    EXPECT_EQ(table.text(Row::AtZero, column), InspectorTexts::atZero(s));
    EXPECT_EQ(table.text(Row::AtFull, column), InspectorTexts::atFull(s));
    EXPECT_EQ(table.text(Row::White, column), InspectorTexts::white(s, level, binaryOnly));
}

// An inspector over a shown display of 200 x 160 pixels, opened.
class InspectorFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        display.resize(200, 160);
        display.show();
        inspector.show();
    }

    void showFrame(std::shared_ptr<const ImageFrame> frame)
    {
        image.setFrame(std::move(frame));
        display.ShowImage(image);
        QCoreApplication::sendPostedEvents();
    }

    void mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held)
    {
        QMouseEvent event(
            type, QPointF(at), display.viewport()->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(display.viewport(), &event);
    }
    void drag(QPoint from, QPoint to)
    {
        mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        mouse(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    }

    ImageBuffer image;
    DisplayWidget display { ScreenMetrics { 15.0f, 15.0f } };
    RecordingMessageBox messageBox;
    ErrorReport report { messageBox, QStringLiteral("LUMOSample") };
    int32_t level = 128;
    InspectorWindow inspector { display, 3, [this] { return level; }, report };
};

// A display with no frame yet, a frame of one pixel, a 1-bit frame and one with both planes: catches
// a crash or a figure read from nothing, the histogram of a 1-bit frame not at 0 and 255, and a
// white share recomputed at the level for a frame whose bits the board already cut.
TEST_F(InspectorFixture, FramesAtTheEdges)
{
    EXPECT_EQ(inspector.windowTitle(), QStringLiteral("ヒストグラム CH3"));
    EXPECT_EQ(inspector.frameText(), QStringLiteral("画像がありません"));
    EXPECT_EQ(inspector.figures().text(Row::Mean, Column::Frame), QStringLiteral("-"));
    EXPECT_EQ(inspector.frame(), nullptr);

    const struct {
        const char* name;
        std::shared_ptr<ImageFrame> frame;
    } frames[] = { { "one pixel", frameOf(1, 1) }, { "1-bit only", frameOf(11, 5, ImageContent::Binary) },
        { "both planes", frameOf(11, 5, ImageContent::Both) }, { "wide", frameOf(2048, 3) } };
    for (const auto& f : frames) {
        SCOPED_TRACE(f.name);
        showFrame(f.frame);
        inspector.refresh();
        const bool binaryOnly = f.frame->content == ImageContent::Binary;
        const LevelStatistics s = FrameStatistics::of(*f.frame);
        EXPECT_EQ(inspector.frame(), f.frame);
        EXPECT_EQ(inspector.frameText(), InspectorTexts::frameLine(f.frame.get()));
        expectFigures(inspector.figures(), Column::Frame, s, 128, binaryOnly);
        expectFigures(inspector.figures(), Column::Region, LevelStatistics {}, 128, binaryOnly);
        EXPECT_EQ(inspector.histogram().bins(), s.histogram);
    }
    // The 1-bit frame's white pixels stay what the board cut, whatever the level now.
    showFrame(frames[1].frame);
    level = 255;
    inspector.refresh();
    const LevelStatistics bits = FrameStatistics::of(*frames[1].frame);
    ASSERT_GT(bits.atFull(), 0u);
    EXPECT_EQ(inspector.figures().text(Row::White, Column::Frame),
        QStringLiteral("%1% (%2)")
            .arg(100.0 * static_cast<double>(bits.atFull()) / static_cast<double>(bits.count), 0, 'f', 2)
            .arg(bits.atFull()));
    display.Reset();
    inspector.refresh();
    EXPECT_EQ(inspector.frame(), nullptr);
    EXPECT_EQ(inspector.frameText(), QStringLiteral("画像がありません"));
    EXPECT_TRUE(messageBox.shown.isEmpty());
}

// Catches figures worked out on the grab rather than on the inspector's own refresh, a timer
// faster than ten a second or left running while closed, and a frame held after closing (it could
// not go back to the board's pool).
TEST_F(InspectorFixture, FollowsTheDisplayOnItsOwnTimerAndLetsGoWhenClosed)
{
    EXPECT_EQ(inspector.timer().interval(), 100);
    EXPECT_TRUE(inspector.timer().isActive());
    const auto first = frameOf(40, 30);
    showFrame(first);
    EXPECT_EQ(inspector.frame(), nullptr) << "worked out on the display's ShowImage";
    inspector.refresh();
    EXPECT_EQ(inspector.frame(), first);
    const auto second = frameOf(60, 20);
    showFrame(second);
    EXPECT_EQ(inspector.frame(), first);
    inspector.refresh();
    EXPECT_EQ(inspector.frame(), second);
    expectFigures(inspector.figures(), Column::Frame, FrameStatistics::of(*second), 128, false);

    const long held = second.use_count();
    inspector.close();
    EXPECT_EQ(second.use_count(), held - 1);
    EXPECT_FALSE(inspector.timer().isActive());
    inspector.refresh();
    EXPECT_EQ(inspector.frame(), nullptr) << "a closed inspector took the frame again";
    inspector.show();
    EXPECT_EQ(inspector.frame(), second) << "an inspector opened again shows the frame at once";
}

// Catches a marker that keeps the level it was opened with, a level outside 0..255 drawn off the
// histogram, and a switch that waits for the next frame.
TEST_F(InspectorFixture, LevelMarkerAndLogarithmicSwitch)
{
    const auto frame = frameOf(64, 64);
    showFrame(frame);
    inspector.refresh();
    EXPECT_EQ(inspector.histogram().level(), 128);
    level = 200;
    inspector.refresh();
    EXPECT_EQ(inspector.histogram().level(), 200);
    const LevelStatistics s = FrameStatistics::of(*frame);
    EXPECT_EQ(inspector.figures().text(Row::White, Column::Frame), InspectorTexts::white(s, 200, false));
    level = 300;
    inspector.refresh();
    EXPECT_EQ(inspector.histogram().level(), 255);
    EXPECT_EQ(inspector.histogram().axis(), HistogramScale::Axis::Linear);
    inspector.logarithmic().click();
    EXPECT_EQ(inspector.histogram().axis(), HistogramScale::Axis::Logarithmic);
}

// A drag with the left button marks the region through the display's zoom and scroll: catches
// a region in screen pixels, figures of the whole frame given for the region, a display whose
// pixel readout no longer follows the pointer while dragging, a click that does not clear, and a
// region or a drag left behind when the inspector closes.
TEST_F(InspectorFixture, RegionDraggedOnTheDisplay)
{
    const auto frame = frameOf(320, 240);
    showFrame(frame);
    display.Zoom(2.0);
    QCoreApplication::sendPostedEvents();
    display.horizontalScrollBar()->setValue(20);
    inspector.refresh();
    EXPECT_EQ(inspector.histogramOfText(), QStringLiteral("ヒストグラム: 画像全体"));

    drag(QPoint(4, 6), QPoint(25, 27));
    const QRect expected(QPoint(12, 3), QPoint(22, 13));
    EXPECT_EQ(display.markedRegion(), expected);
    const auto* readout = display.findChild<QLabel*>(QStringLiteral("pixelReadout"));
    ASSERT_NE(readout, nullptr);
    EXPECT_EQ(readout->text(), QStringLiteral("x 22, y 13: %1").arg(frame->level(22, 13)));
    inspector.refresh();
    const LevelStatistics region = FrameStatistics::of(*frame, expected);
    expectFigures(inspector.figures(), Column::Region, region, 128, false);
    expectFigures(inspector.figures(), Column::Frame, FrameStatistics::of(*frame), 128, false);
    EXPECT_EQ(inspector.histogram().bins(), region.histogram);
    EXPECT_EQ(inspector.histogramOfText(), QStringLiteral("ヒストグラム: 範囲"));
    EXPECT_EQ(inspector.regionText(), InspectorTexts::region(expected));

    drag(QPoint(50, 50), QPoint(51, 50));
    EXPECT_TRUE(display.markedRegion().isEmpty()) << "a click clears the region";
    inspector.refresh();
    EXPECT_EQ(inspector.figures().text(Row::Mean, Column::Region), QStringLiteral("-"));

    drag(QPoint(4, 6), QPoint(25, 27));
    inspector.close();
    EXPECT_TRUE(display.markedRegion().isEmpty());
    drag(QPoint(4, 6), QPoint(25, 27));
    EXPECT_TRUE(display.markedRegion().isEmpty()) << "a closed inspector still marks regions";
}

// In A-scope mode the profile is the row the display's trace shows, the middle one or the one
// under the pointer; markers are placed by clicks in the profile. Catches another row's levels,
// a profile shown with the A-scope off, and the measure taken between the wrong columns.
TEST_F(InspectorFixture, AScopeRowProfileAndMarkers)
{
    const auto frame = frameOf(100, 40);
    showFrame(frame);
    inspector.refresh();
    EXPECT_FALSE(inspector.profileShown());

    display.AScopeMode(1);
    inspector.refresh();
    EXPECT_TRUE(inspector.profileShown());
    EXPECT_EQ(inspector.rowText(), QStringLiteral("Aスコープ: 行 20"));
    mouse(QEvent::MouseMove, QPoint(10, 7), Qt::NoButton, Qt::NoButton);
    inspector.refresh();
    EXPECT_EQ(inspector.rowText(), QStringLiteral("Aスコープ: 行 7"));
    std::vector<uint8_t> row7;
    row7.reserve(100);
    for (int32_t x = 0; x < 100; ++x)
        row7.push_back(frame->level(x, 7));
    EXPECT_EQ(inspector.profile().profile(), row7);

    ProfileView& profile = inspector.profile();
    profile.resize(400, 100);
    auto click = [&](int x, Qt::MouseButton button) {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(x, 50), profile.mapToGlobal(QPointF(x, 50)),
            button, button, Qt::NoModifier);
        QCoreApplication::sendEvent(&profile, &press);
    };
    EXPECT_EQ(inspector.measureText(), QStringLiteral("距離 -, レベル差 -"));
    click(42, Qt::LeftButton); // column 10
    click(202, Qt::RightButton); // column 50
    EXPECT_EQ(inspector.markerText(ProfileMarkers::Which::A),
        InspectorTexts::marker(ProfileMarkers::Which::A, 10, row7[10]));
    EXPECT_EQ(inspector.markerText(ProfileMarkers::Which::B),
        InspectorTexts::marker(ProfileMarkers::Which::B, 50, row7[50]));
    EXPECT_EQ(inspector.measureText(),
        InspectorTexts::measure(ProfileMarkers::Measure { 40, row7[50] - row7[10] }));

    display.AScopeMode(0);
    inspector.refresh();
    EXPECT_FALSE(inspector.profileShown());
    EXPECT_TRUE(messageBox.shown.isEmpty());
}

} // namespace
