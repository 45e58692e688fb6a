#include "FrameBox.h"

#include <QFont>
#include <QImage>
#include <QPalette>
#include <gtest/gtest.h>

#include <optional>

namespace {

// The border is drawn in a colour of its own, so that where it crosses the title's columns it is
// not taken for the title's glyphs; the glyphs are black on white, with their grey edges.
const QColor kBackground(Qt::white);
const QColor kBorder(255, 0, 0);

QImage rendered(FrameBox& frame)
{
    QPalette palette = frame.palette();
    for (QPalette::ColorRole role :
        { QPalette::Light, QPalette::Midlight, QPalette::Mid, QPalette::Dark, QPalette::Shadow })
        palette.setColor(role, kBorder);
    palette.setColor(QPalette::WindowText, Qt::black);
    frame.setPalette(palette);
    QImage image(frame.size(), QImage::Format_ARGB32);
    image.fill(kBackground);
    frame.render(&image, {}, {}, QWidget::DrawChildren);
    return image;
}

// The first row of one column from the top where the border is drawn.
std::optional<int> firstBorderRow(const QImage& image, int x)
{
    for (int y = 0; y < image.height(); ++y) {
        if (image.pixelColor(x, y) == kBorder)
            return y;
    }
    return std::nullopt;
}

// The rows the title's glyphs cover, top and bottom, found inside the title's columns.
std::optional<std::pair<int, int>> titleInkRows(const QImage& image, const QRect& title)
{
    std::optional<std::pair<int, int>> rows;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = title.left(); x <= title.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel == kBackground || pixel == kBorder)
                continue;
            rows = rows ? std::pair { rows->first, y } : std::pair { y, y };
            break;
        }
    }
    return rows;
}

} // namespace

// The border's top line runs through the middle of the title's glyphs, measured on the rendered
// frame: catches a border drawn at the title's bottom (as the styles' frames draw it) or below it.
TEST(FrameBox, BorderRunsThroughTheMiddleOfTheTitle)
{
    for (const char* title : { "ハードウェア２値化レベル", "Exposure" }) {
        for (int pixelSize : { 12, 24 }) {
            SCOPED_TRACE(::testing::Message() << title << " at " << pixelSize << " px");
            FrameBox frame(QString::fromUtf8(title));
            QFont font = frame.font();
            font.setPixelSize(pixelSize);
            frame.setFont(font);
            frame.resize(frame.titleRect().right() + 60, 3 * pixelSize);
            const QImage image = rendered(frame);

            const std::optional<std::pair<int, int>> ink = titleInkRows(image, frame.titleRect());
            ASSERT_TRUE(ink);
            // Right of the title, away from the border's corners.
            const std::optional<int> border = firstBorderRow(image, frame.titleRect().right() + 30);
            ASSERT_TRUE(border);
            const double middle = (ink->first + ink->second) / 2.0;
            EXPECT_LE(std::abs(*border - middle), 1.0)
                << "border at " << *border << ", title's glyphs " << ink->first << ".." << ink->second;
            EXPECT_LT(*border, ink->second);
        }
    }
}
