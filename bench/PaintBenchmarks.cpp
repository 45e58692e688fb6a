// One display's paint at its design size, against QPainter scaling a Grayscale8 image.
//
// Each iteration hands the display the other of two frames and then repaints it, so every paint
// rebuilds the visible raster: this measures ShowImage plus a full paint, never the cheap repaint
// of an unchanged frame (which only blits the raster built before).
#include "BenchArguments.h"
#include "ChannelImageSet.h"
#include "DesignDisplay.h"
#include "DisplayWidget.h"
#include "ImageBuffer.h"
#include "NaiveGrayView.h"
#include "PaintCounter.h"

#include <QApplication>
#include <array>

namespace {

constexpr int kImageWidth = 640;
constexpr int kImageHeight = 480;

void showAtDesignSize(QWidget& widget)
{
    widget.resize(DesignDisplay::pixels());
    widget.show();
    QApplication::processEvents();
}

void checkPaints(benchmark::State& state, const PaintCounter& paints, int before)
{
    if (paints.count() - before < static_cast<int>(state.iterations()))
        state.SkipWithError("a repaint did not paint");
}

void BM_Paint(benchmark::State& state)
{
    const ChannelImageSet set(kImageWidth, kImageHeight);
    std::array<ImageBuffer, 2> images;
    images[0].setFrame(set.shared(0));
    images[1].setFrame(set.shared(1));
    DisplayWidget display(DesignDisplay::kMetrics);
    display.Width(DesignDisplay::kWidthTwips);
    display.Height(DesignDisplay::kHeightTwips);
    display.Zoom(DesignDisplay::zoomFor(state.range(0), kImageWidth, kImageHeight));
    showAtDesignSize(display);
    const PaintCounter paints(display.viewport());
    const int before = paints.count();
    size_t next = 0;
    for (auto _ : state) {
        display.ShowImage(images[next]);
        display.viewport()->repaint();
        next ^= 1;
    }
    checkPaints(state, paints, before);
}
BENCHMARK(BM_Paint)->Apply(zooms);

QImage greyImage(const ImageFrame& frame)
{
    return QImage(frame.grey.data(), frame.width, frame.height, frame.width, QImage::Format_Grayscale8);
}

void BM_QtDrawGray(benchmark::State& state)
{
    const ChannelImageSet set(kImageWidth, kImageHeight);
    const std::array<QImage, 2> images { greyImage(set.frame(0)), greyImage(set.frame(1)) };
    NaiveGrayView view;
    view.setZoom(DesignDisplay::zoomFor(state.range(0), kImageWidth, kImageHeight));
    showAtDesignSize(view);
    const PaintCounter paints(&view);
    const int before = paints.count();
    size_t next = 0;
    for (auto _ : state) {
        view.setImage(images[next]);
        view.repaint();
        next ^= 1;
    }
    checkPaints(state, paints, before);
}
BENCHMARK(BM_QtDrawGray)->Apply(zooms);

} // namespace
