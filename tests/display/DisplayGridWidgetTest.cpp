#include "DisplayGrid.h"
#include "DisplayWidget.h"
#include "ImageBuffer.h"
#include "ZoomMapping.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QScrollBar>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Four real displays in a shown window, each showing a flat image of its own level, laid out by
// the grid at 15 twips per pixel to 276 x 259 pixels each.
class GridOnRealDisplays : public ::testing::Test {
protected:
    static constexpr int kImageWidth = 138;
    static constexpr int kImageHeight = 100;

    void SetUp() override
    {
        const ScreenMetrics metrics { 15.0f, 15.0f };
        window.resize(900, 600);
        for (int i = 0; i < 4; ++i) {
            widgets[i] = std::make_unique<DisplayWidget>(metrics, &window);
            widgets[i]->Left(i % 2 == 0 ? 4320 : 8520);
            widgets[i]->Top(i < 2 ? 120 : 4080);
            displays[i] = widgets[i].get();
            images[i].setFrame(flat(levelOf(i)));
        }
        grid = std::make_unique<DisplayGrid>(displays, images[0], minus, plus, metrics);
        window.show();
        grid->layout(12810, 8400, false);
        for (int i = 0; i < 4; ++i)
            widgets[i]->ShowImage(images[i]);
    }

    static uint8_t levelOf(int display) { return static_cast<uint8_t>(60 + 50 * display); }

    static std::shared_ptr<ImageFrame> flat(uint8_t level)
    {
        auto frame = std::make_shared<ImageFrame>();
        frame->width = kImageWidth;
        frame->height = kImageHeight;
        frame->grey.assign(static_cast<size_t>(kImageWidth) * static_cast<size_t>(kImageHeight), level);
        return frame;
    }

    QImage painted(int i)
    {
        // Scroll bars are shown or hidden through a queued call, as the event loop would run it.
        QCoreApplication::sendPostedEvents();
        return widgets[i]->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    // The rectangle of pixels in the display's own grey, which must be one solid block at the top left.
    static QRect imageArea(const QImage& picture, uint8_t level)
    {
        const QColor grey(level, level, level);
        QRect area;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (QColor(picture.pixel(x, y)) == grey)
                    area |= QRect(x, y, 1, 1);
        return area;
    }

    static int tracePixels(const QImage& picture)
    {
        int count = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                count += QColor(picture.pixel(x, y)) == DisplayWidget::traceColor() ? 1 : 0;
        return count;
    }

    void expectImageAreas(const QSize& size)
    {
        for (int i = 0; i < 4; ++i) {
            const QImage picture = painted(i);
            EXPECT_EQ(picture.size(), QSize(276, 259)) << "display " << i << " shows scroll bars";
            const QRect area = imageArea(picture, levelOf(i));
            EXPECT_EQ(area, QRect(QPoint(0, 0), size)) << "display " << i;
            EXPECT_NE(QColor(picture.pixel(275, 258)), QColor(levelOf(i), levelOf(i), levelOf(i)));
        }
    }

    QWidget window;
    std::array<ImageBuffer, 4> images;
    std::array<std::unique_ptr<DisplayWidget>, 4> widgets;
    std::array<LumoDisplayEx*, 4> displays {};
    QPushButton minus;
    QPushButton plus;
    std::unique_ptr<DisplayGrid> grid;
};

// Catches a zoom that the display does not show by itself, without a new ShowImage.
TEST_F(GridOnRealDisplays, UnitZoomAndFitPaintTheExpectedPixels)
{
    grid->cmdDispPlus_Click();
    grid->cmdDisp1_Click();
    expectImageAreas({ kImageWidth, kImageHeight });

    // 276 / 138 = 2.0 is below 259 / 100, so the image fills the width and 200 of the 259 rows.
    grid->cmdDispFull_Click();
    for (LumoDisplayEx* display : displays)
        EXPECT_DOUBLE_EQ(display->Zoom(), 2.0);
    expectImageAreas({ 276, 200 });
}

// Catches an A-scope switch that the display does not show by itself, or that misses a display.
TEST_F(GridOnRealDisplays, AScopeTraceAppearsAndDisappears)
{
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(tracePixels(painted(i)), 0) << "display " << i;
    grid->chkAScope_Click(Qt::Checked);
    for (int i = 0; i < 4; ++i)
        EXPECT_GT(tracePixels(painted(i)), 0) << "display " << i;
    grid->chkAScope_Click(Qt::PartiallyChecked);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(tracePixels(painted(i)), 0) << "display " << i;
}

struct FullCase {
    const char* name;
    int imageWidth;
    int imageHeight;
    // The main window's outer size, and the screen's twips per pixel.
    float outerWidth;
    float outerHeight;
    float twipsPerPixel;
};

class FullOnRealDisplays : public ::testing::TestWithParam<FullCase> { };

// "Full" after "x1" showed scroll bars: every display then shows the whole image without a bar,
// and the next "＋" brings the bars back. Catches bars kept from the zoom before (a 512 x 480
// image in the default window) and a fitted extent rounded up past the display's last pixel.
TEST_P(FullOnRealDisplays, FitsWithoutScrollBars)
{
    const FullCase& c = GetParam();
    const ScreenMetrics metrics { c.twipsPerPixel, c.twipsPerPixel };
    QWidget window;
    window.resize(2000, 1500);
    std::array<std::unique_ptr<DisplayWidget>, 4> widgets;
    std::array<LumoDisplayEx*, 4> displays {};
    ImageBuffer image;
    image.setFrame(ImageFrame::black(c.imageWidth, c.imageHeight));
    for (int i = 0; i < 4; ++i) {
        widgets[i] = std::make_unique<DisplayWidget>(metrics, &window);
        widgets[i]->Left(i % 2 == 0 ? 4320 : 8520);
        widgets[i]->Top(i < 2 ? 120 : 4080);
        displays[i] = widgets[i].get();
    }
    QPushButton minus;
    QPushButton plus;
    DisplayGrid grid(displays, image, minus, plus, metrics);
    window.show();
    grid.layout(c.outerWidth, c.outerHeight, false);
    for (auto& widget : widgets)
        widget->ShowImage(image);
    grid.cmdDisp1_Click();
    QCoreApplication::sendPostedEvents();

    grid.cmdDispFull_Click();
    QCoreApplication::sendPostedEvents();
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const DisplayWidget& display = *widgets[i];
        EXPECT_FALSE(display.horizontalScrollBar()->isVisible());
        EXPECT_FALSE(display.verticalScrollBar()->isVisible());
        EXPECT_EQ(display.viewport()->size(), display.size());
        EXPECT_LE(zoomedExtent(c.imageWidth, display.Zoom()), display.width());
        EXPECT_LE(zoomedExtent(c.imageHeight, display.Zoom()), display.height());
    }

    grid.cmdDispPlus_Click();
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(
        widgets[0]->horizontalScrollBar()->isVisible() || widgets[0]->verticalScrollBar()->isVisible());
}

// The default window is 12690 x 7995 twips inside; the outer size adds nothing offscreen.
INSTANTIATE_TEST_SUITE_P(Table, FullOnRealDisplays,
    ::testing::Values(FullCase { "Blank512x480DefaultWindow", 512, 480, 12690, 7995, 15.0f },
        FullCase { "Board640x480DefaultWindow", 640, 480, 12690, 7995, 15.0f },
        FullCase { "Board600x400DefaultWindow", 600, 400, 12690, 7995, 15.0f },
        FullCase { "Board700x700DefaultWindow", 700, 700, 12690, 7995, 15.0f },
        FullCase { "Board1000x1000DefaultWindow", 1000, 1000, 12690, 7995, 15.0f },
        FullCase { "Board512x480WindowWithFrame", 512, 480, 12810, 8400, 15.0f },
        FullCase { "Board512x480At120Dpi", 512, 480, 12690, 7995, 12.0f },
        FullCase { "Board512x480At110Dpi", 512, 480, 12690, 7995, 1440.0f / 110.0f },
        FullCase { "Board640x480At144Dpi", 640, 480, 15000, 9000, 10.0f },
        FullCase { "Board2048x2048LargeWindow", 2048, 2048, 28000, 16000, 15.0f },
        FullCase { "Board4096x16Strip", 4096, 16, 12690, 7995, 15.0f },
        FullCase { "Board8x8ZoomedPastTen", 8, 8, 12690, 7995, 15.0f }),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
