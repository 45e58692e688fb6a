#include "DisplayWidget.h"
#include "ComponentError.h"
#include "ImageBuffer.h"
#include "PaintCount.h"
#include "PixelReadout.h"
#include "TestFrames.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// A shown display of a given pixel size holding one image.
class DisplayFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        display.resize(40, 30);
        display.show();
    }

    void showFrame(std::shared_ptr<const ImageFrame> frame)
    {
        image.setFrame(std::move(frame));
        display.ShowImage(image);
    }

    // The scroll area shows or hides its bars through a queued call, as the event loop would run it.
    void settle() { QCoreApplication::sendPostedEvents(); }

    QImage painted()
    {
        settle();
        return display.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    static bool isBackground(QRgb pixel) { return QColor(pixel) == DisplayWidget::backgroundColor(); }

    static int countTracePixels(const QImage& picture)
    {
        int count = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                count += QColor(picture.pixel(x, y)) == DisplayWidget::traceColor() ? 1 : 0;
        return count;
    }

    static bool isBlank(const QImage& picture)
    {
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (!isBackground(picture.pixel(x, y)))
                    return false;
        return true;
    }

    ImageBuffer image;
    DisplayWidget display { ScreenMetrics { 15.0f, 15.0f } };
};

class RefusedZoom : public DisplayFixture, public ::testing::WithParamInterface<double> { };

// Catches a refused zoom that still changes the zoom in force, or that is silently accepted.
TEST_P(RefusedZoom, ThrowsAndKeepsTheOldZoom)
{
    display.Zoom(2.5);
    try {
        display.Zoom(GetParam());
        FAIL() << "zoom " << GetParam() << " was taken";
    } catch (const ComponentError& error) {
        EXPECT_EQ(error.number(), ErrorNumber::InvalidPropertyValue);
    }
    EXPECT_EQ(display.Zoom(), 2.5);
}

INSTANTIATE_TEST_SUITE_P(Table, RefusedZoom,
    ::testing::Values(0.0, -1.0, std::nan(""), std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity()));

// Catches design-time settings other than zoom 1.0 and A-scope off.
TEST_F(DisplayFixture, StartsAtZoomOneWithTheAScopeOffAndBlank)
{
    EXPECT_EQ(display.Zoom(), 1.0);
    EXPECT_EQ(display.AScopeMode(), 0);
    EXPECT_TRUE(isBlank(painted()));
}

// Catches placement that reads back the value set rather than the whole pixels in force, or that
// converts with the wrong axis's metrics.
TEST(DisplayGeometry, ReadsBackTheSnappedPixels)
{
    DisplayWidget display(ScreenMetrics { 15.0f, 12.0f });
    const struct {
        float set;
        float widthBack;
        float heightBack;
    } cases[] = { { 4095.0f, 4095.0f, 4092.0f }, { 3887.5f, 3885.0f, 3888.0f }, { 7.0f, 0.0f, 12.0f },
        { -30.0f, 0.0f, 0.0f } };
    for (const auto& c : cases) {
        display.Width(c.set);
        display.Height(c.set);
        EXPECT_EQ(display.Width(), c.widthBack) << c.set;
        EXPECT_EQ(display.Height(), c.heightBack) << c.set;
    }
    display.Left(4320.0f);
    display.Top(4060.0f);
    EXPECT_EQ(display.Left(), 4320.0f);
    EXPECT_EQ(display.Top(), 4056.0f);
    EXPECT_EQ(display.geometry().topLeft(), QPoint(288, 338));
}

// Catches a non-finite placement reaching the pixel conversion.
TEST(DisplayGeometry, RefusesNonFiniteTwips)
{
    DisplayWidget display(ScreenMetrics {});
    display.Width(150.0f);
    EXPECT_THROW(display.Width(std::numeric_limits<float>::quiet_NaN()), ComponentError);
    EXPECT_THROW(display.Left(std::numeric_limits<float>::infinity()), ComponentError);
    EXPECT_EQ(display.Width(), 150.0f);
}

struct PaintCase {
    double zoom;
    const char* why;
};

class PaintedPixels : public DisplayFixture, public ::testing::WithParamInterface<PaintCase> { };

// Catches centre sampling, a shifted origin, smoothing, and a background painted over the image:
// every viewport pixel shows floor(x / zoom), floor(y / zoom) inside the zoomed image and the
// background outside it.
TEST_P(PaintedPixels, NearestNeighbourFromTheTopLeft)
{
    const double zoom = GetParam().zoom;
    showFrame(patternFrame(13, 9));
    display.Zoom(zoom);
    const QImage picture = painted();
    const int extentX = static_cast<int>(std::ceil(13 * zoom));
    const int extentY = static_cast<int>(std::ceil(9 * zoom));
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb pixel = picture.pixel(x, y);
            if (x >= extentX || y >= extentY) {
                ASSERT_TRUE(isBackground(pixel)) << GetParam().why << " at " << x << "," << y;
                continue;
            }
            const auto level = patternLevel(static_cast<int>(x / zoom), static_cast<int>(y / zoom));
            ASSERT_EQ(pixel, qRgb(level, level, level)) << GetParam().why << " at " << x << "," << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, PaintedPixels,
    ::testing::Values(PaintCase { 2.5, "zoomed in, fractional" }, PaintCase { 3.0, "zoomed in" },
        PaintCase { 0.5, "zoomed out" }, PaintCase { 0.75, "zoomed out, fractional" },
        PaintCase { 1.0, "own size" }));

// Catches binary frames drawn as raw bits (0 / 1) or from the wrong bit order.
TEST_F(DisplayFixture, BinaryOnlyFramesShowTheirBitsAsBlackAndWhite)
{
    showFrame(patternFrame(11, 5, ImageContent::Binary));
    display.Zoom(2.0);
    const QImage picture = painted();
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 22; ++x)
            ASSERT_EQ(picture.pixel(x, y), patternBit(x / 2, y / 2) ? qRgb(255, 255, 255) : qRgb(0, 0, 0))
                << x << "," << y;
}

// Catches a display that reads the image at paint time instead of keeping what ShowImage saw,
// and a zoom change that waits for the next ShowImage.
TEST_F(DisplayFixture, ShowsTheContentAsOfShowImageAndZoomsAtOnce)
{
    showFrame(flatFrame(8, 8, 10));
    image.setFrame(flatFrame(8, 8, 200));
    EXPECT_EQ(painted().pixel(0, 0), qRgb(10, 10, 10));
    EXPECT_TRUE(isBackground(painted().pixel(9, 0)));
    display.Zoom(2.0);
    EXPECT_EQ(painted().pixel(15, 15), qRgb(10, 10, 10));
    display.ShowImage(image);
    EXPECT_EQ(painted().pixel(0, 0), qRgb(200, 200, 200));
}

// Catches Reset leaving the last image on screen, or a reset that cannot show again.
TEST_F(DisplayFixture, ResetBlanksUntilTheNextShowImage)
{
    showFrame(flatFrame(8, 8, 10));
    display.Reset();
    EXPECT_TRUE(isBlank(painted()));
    display.ShowImage(image);
    EXPECT_EQ(painted().pixel(0, 0), qRgb(10, 10, 10));
}

// Catches scroll bars missing when the zoomed image outgrows the viewport, shown at a fit, or
// scrolling that does not move the picture.
TEST_F(DisplayFixture, ScrollBarsOnlyWhenTheZoomedImageIsLarger)
{
    display.resize(273, 257);
    showFrame(patternFrame(640, 480));
    display.Zoom(273.0 / 640.0);
    settle();
    EXPECT_FALSE(display.horizontalScrollBar()->isVisible());
    EXPECT_FALSE(display.verticalScrollBar()->isVisible());
    display.Zoom(10.5);
    settle();
    EXPECT_TRUE(display.horizontalScrollBar()->isVisible());
    EXPECT_TRUE(display.verticalScrollBar()->isVisible());
    EXPECT_EQ(display.horizontalScrollBar()->maximum(), 6720 - display.viewport()->width());
    display.horizontalScrollBar()->setValue(105); // image column 10
    display.verticalScrollBar()->setValue(21); // image row 2
    EXPECT_EQ(painted().pixel(0, 0), qRgb(patternLevel(10, 2), patternLevel(10, 2), patternLevel(10, 2)));
    display.Reset();
    settle();
    EXPECT_FALSE(display.horizontalScrollBar()->isVisible());
    EXPECT_FALSE(display.verticalScrollBar()->isVisible());
}

// Catches scroll bars left as the previous image needed them when an image of another size is
// shown at the same zoom (a freerun's images of one size leave them as they are).
TEST_F(DisplayFixture, AnImageOfAnotherSizeSetsTheScrollBarsAgain)
{
    display.resize(200, 150);
    showFrame(patternFrame(100, 80));
    settle();
    EXPECT_FALSE(display.horizontalScrollBar()->isVisible());
    showFrame(patternFrame(640, 480));
    settle();
    EXPECT_TRUE(display.horizontalScrollBar()->isVisible());
    EXPECT_EQ(display.horizontalScrollBar()->maximum(), 640 - display.viewport()->width());
    showFrame(patternFrame(640, 480));
    settle();
    EXPECT_EQ(display.horizontalScrollBar()->maximum(), 640 - display.viewport()->width());
    showFrame(patternFrame(100, 80));
    settle();
    EXPECT_FALSE(display.horizontalScrollBar()->isVisible());
    EXPECT_FALSE(display.verticalScrollBar()->isVisible());
}

struct BarsCase {
    const char* name;
    int imageWidth;
    int imageHeight;
    bool horizontal;
    bool vertical;
};

class ScrollBarsNeeded : public DisplayFixture, public ::testing::WithParamInterface<BarsCase> { };

// A 100 x 80 display at zoom 1, coming from a zoom that showed both bars: a bar only for an axis
// whose image exceeds the room left by the other bar. Catches bars decided on the viewport that
// the earlier bars had shrunk (an image that just fits keeps both bars and hides its edge), and
// a second bar missing where the first one takes the last rows or columns.
TEST_P(ScrollBarsNeeded, OnlyWhereTheZoomedImageExceedsTheViewport)
{
    const BarsCase& c = GetParam();
    display.resize(100, 80);
    showFrame(patternFrame(c.imageWidth, c.imageHeight));
    display.Zoom(10.0);
    settle();
    display.Zoom(1.0);
    settle();
    EXPECT_EQ(display.horizontalScrollBar()->isVisible(), c.horizontal);
    EXPECT_EQ(display.verticalScrollBar()->isVisible(), c.vertical);
    const QSize view = display.viewport()->size();
    EXPECT_EQ(display.horizontalScrollBar()->maximum(), std::max(0, c.imageWidth - view.width()));
    EXPECT_EQ(display.verticalScrollBar()->maximum(), std::max(0, c.imageHeight - view.height()));
    if (!c.horizontal && !c.vertical) {
        EXPECT_EQ(view, QSize(100, 80));
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ScrollBarsNeeded,
    ::testing::Values(BarsCase { "ExactFit", 100, 80, false, false },
        BarsCase { "Smaller", 60, 50, false, false }, BarsCase { "WiderOnly", 101, 50, true, false },
        BarsCase { "WiderAndHeightTakenByTheBar", 101, 80, true, true },
        BarsCase { "TallerOnly", 60, 81, false, true },
        BarsCase { "TallerAndWidthTakenByTheBar", 100, 81, true, true },
        BarsCase { "Larger", 200, 200, true, true }),
    [](const auto& row) { return std::string(row.param.name); });

// Catches a trace that is not drawn, not removed, drawn upside down, or from another row than the
// middle one.
TEST_F(DisplayFixture, AScopeTraceAppearsAndDisappears)
{
    auto frame = flatFrame(40, 30, 0);
    for (int x = 0; x < 40; ++x)
        frame->grey[size_t { 15 } * 40 + static_cast<size_t>(x)] = 255; // only the middle row is bright
    showFrame(frame);
    EXPECT_EQ(countTracePixels(painted()), 0);
    display.AScopeMode(1);
    const QImage withTrace = painted();
    EXPECT_EQ(countTracePixels(withTrace), 40);
    EXPECT_EQ(QColor(withTrace.pixel(20, 0)), DisplayWidget::traceColor()) << "level 255 belongs at the top";
    display.AScopeMode(0);
    EXPECT_EQ(countTracePixels(painted()), 0);
}

// Catches the pointer rule ignored, or a pointer row kept after the pointer left the image.
TEST_F(DisplayFixture, AScopeFollowsTheRowUnderThePointer)
{
    auto frame = flatFrame(40, 30, 255);
    for (int x = 0; x < 40; ++x)
        frame->grey[size_t { 4 } * 40 + static_cast<size_t>(x)] = 0; // row 4 is dark
    showFrame(frame);
    display.AScopeMode(1);
    const auto bottom = display.viewport()->height() - 1;
    auto traceAtBottom = [&] { return QColor(painted().pixel(10, bottom)) == DisplayWidget::traceColor(); };
    EXPECT_FALSE(traceAtBottom());
    QMouseEvent move(
        QEvent::MouseMove, QPointF(5, 4), QPointF(5, 4), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(display.viewport(), &move);
    EXPECT_TRUE(traceAtBottom());
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(display.viewport(), &leave);
    EXPECT_FALSE(traceAtBottom());
}

// Catches an outline drawn in image pixels rather than screen pixels, the scroll position left
// out, an outline one pixel outside the region's edge pixels, a region past the image drawn
// there, and an outline that stays once the region is removed.
TEST_F(DisplayFixture, MarkedRegionOutlinedThroughZoomAndScroll)
{
    display.resize(200, 160);
    showFrame(flatFrame(100, 100, 0));
    display.Zoom(2.5);
    settle();
    display.horizontalScrollBar()->setValue(5);
    auto outline = [this] {
        const QImage picture = painted();
        QRect bounds;
        int count = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (QColor(picture.pixel(x, y)) == DisplayWidget::regionColor()) {
                    bounds |= QRect(x, y, 1, 1);
                    ++count;
                }
        return std::make_pair(bounds, count);
    };
    // Image columns 4..9 are screen columns 10..24, rows 2..5 screen rows 5..14.
    display.setMarkedRegion(QRect(QPoint(4, 2), QPoint(9, 5)));
    EXPECT_EQ(outline(), std::make_pair(QRect(QPoint(5, 5), QPoint(19, 14)), 2 * 15 + 2 * 10 - 4));
    // Cut to the image's columns 60..99: screen columns 145..244, past the viewport's right edge.
    display.setMarkedRegion(QRect(QPoint(60, 0), QPoint(150, 0)));
    ASSERT_LT(display.viewport()->width(), 244);
    EXPECT_EQ(outline().first, QRect(QPoint(145, 0), QPoint(display.viewport()->width() - 1, 2)));
    display.setMarkedRegion({});
    EXPECT_EQ(outline().second, 0);
}

// Catches an image with planes shorter than its size being painted (a read past the plane).
TEST_F(DisplayFixture, RefusesAnInconsistentFrame)
{
    auto frame = flatFrame(8, 8, 10);
    frame->grey.resize(10);
    image.setFrame(frame);
    EXPECT_THROW(display.ShowImage(image), ComponentError);
    EXPECT_TRUE(isBlank(painted()));
}

struct ReadoutCase {
    const char* name;
    double zoom;
    int32_t aScope;
    int scroll; // both scroll bars' value
    QPoint pointer; // in the viewport
    QPoint pixel; // the image pixel shown there
};

class PixelReadoutTable : public DisplayFixture, public ::testing::WithParamInterface<ReadoutCase> { };

// The readout gives the published frame's pixel under the pointer: catches the zoom or the scroll
// position left out of the mapping, the screen's colour read instead of the frame's level, a
// readout that moves or resizes the display, and one that stays after the pointer left.
TEST_P(PixelReadoutTable, GivesThePositionAndLevelUnderThePointer)
{
    const ReadoutCase& c = GetParam();
    display.resize(200, 160);
    showFrame(patternFrame(320, 240, ImageContent::Grey));
    display.Zoom(c.zoom);
    display.AScopeMode(c.aScope);
    settle();
    display.horizontalScrollBar()->setValue(c.scroll);
    display.verticalScrollBar()->setValue(c.scroll);
    const QRect before = display.geometry();

    QMouseEvent move(QEvent::MouseMove, QPointF(c.pointer),
        display.viewport()->mapToGlobal(QPointF(c.pointer)), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(display.viewport(), &move);

    const auto* readout = display.findChild<QLabel*>(QStringLiteral("pixelReadout"));
    ASSERT_NE(readout, nullptr);
    EXPECT_TRUE(readout->isVisible());
    EXPECT_EQ(readout->text(),
        QStringLiteral("x %1, y %2: %3")
            .arg(c.pixel.x())
            .arg(c.pixel.y())
            .arg(patternLevel(c.pixel.x(), c.pixel.y())));
    EXPECT_TRUE(display.viewport()->geometry().contains(readout->geometry()))
        << "the readout leaves the display";
    EXPECT_EQ(display.geometry(), before);

    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(display.viewport(), &leave);
    EXPECT_FALSE(readout->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Zooms, PixelReadoutTable,
    ::testing::Values(ReadoutCase { "Half", 0.5, 0, 0, QPoint(7, 9), QPoint(14, 18) },
        ReadoutCase { "One", 1.0, 0, 0, QPoint(7, 9), QPoint(7, 9) },
        ReadoutCase { "OneScrolled", 1.0, 0, 10, QPoint(7, 9), QPoint(17, 19) },
        ReadoutCase { "TenAndAHalf", 10.5, 0, 0, QPoint(25, 22), QPoint(2, 2) },
        ReadoutCase { "TenAndAHalfScrolled", 10.5, 0, 100, QPoint(25, 22), QPoint(11, 11) },
        ReadoutCase { "TenAndAHalfInAScope", 10.5, 1, 0, QPoint(32, 3), QPoint(3, 0) },
        ReadoutCase { "OneInAScope", 1.0, 1, 0, QPoint(39, 29), QPoint(39, 29) }),
    [](const auto& row) { return std::string(row.param.name); });

// Over the background beside a small image, or with no image at all, there is nothing to read.
TEST_F(DisplayFixture, PixelReadoutOnlyOverTheImage)
{
    showFrame(patternFrame(10, 8, ImageContent::Grey));
    const auto* readout = display.findChild<QLabel*>(QStringLiteral("pixelReadout"));
    ASSERT_NE(readout, nullptr);
    auto moveTo = [this](QPoint at) {
        QMouseEvent move(QEvent::MouseMove, QPointF(at), display.viewport()->mapToGlobal(QPointF(at)),
            Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(display.viewport(), &move);
    };
    moveTo(QPoint(9, 7));
    EXPECT_TRUE(readout->isVisible());
    moveTo(QPoint(10, 7));
    EXPECT_FALSE(readout->isVisible()) << "right of the image";
    moveTo(QPoint(3, 3));
    EXPECT_TRUE(readout->isVisible());
    display.Reset();
    EXPECT_FALSE(readout->isVisible()) << "a reset display shows no image";
    // A binarized frame reads 0 or 255, as it is shown.
    showFrame(patternFrame(10, 8, ImageContent::Binary));
    moveTo(QPoint(3, 3));
    EXPECT_EQ(readout->text(), QStringLiteral("x 3, y 3: %1").arg(patternBit(3, 3) ? 255 : 0));
}

// Catches a freerun tick that draws again the three displays whose channel the grab did not
// capture (their image holds the same frame): the same frame shown again paints nothing, while a
// new frame and a new zoom over the same frame paint as before.
TEST_F(DisplayFixture, TheSameFrameAgainPaintsNothing)
{
    PaintCount count;
    display.viewport()->installEventFilter(&count);
    showFrame(flatFrame(20, 10, 90));
    QCoreApplication::processEvents();
    const int first = count.paints;
    EXPECT_GE(first, 1);
    display.ShowImage(image);
    display.ShowImage(image);
    QCoreApplication::processEvents();
    EXPECT_EQ(count.paints, first);
    showFrame(flatFrame(20, 10, 91));
    QCoreApplication::processEvents();
    EXPECT_EQ(count.paints, first + 1);
    display.Zoom(2.0);
    display.ShowImage(image);
    QCoreApplication::processEvents();
    EXPECT_EQ(count.paints, first + 2);
    EXPECT_EQ(QColor(painted().pixel(1, 1)), QColor(91, 91, 91));
}

} // namespace
