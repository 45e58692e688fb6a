#include "DisplayGrid.h"
#include "DisplayWidget.h"
#include "ImageBuffer.h"

#include <QCoreApplication>
#include <QPushButton>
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
        frame->grey.assign(static_cast<size_t>(kImageWidth * kImageHeight), level);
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

} // namespace
