#include "DisplayWidget.h"

#include "ComponentError.h"
#include "FrameImages.h"
#include "LumoImage.h"
#include "ZoomMapping.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

namespace {

// A control holds whole, non-negative pixels; a size asked below zero is held at zero.
int pixelsOf(float twips, float twipsPerPixel, bool isSize)
{
    const double pixels = static_cast<double>(twips) / twipsPerPixel;
    if (!std::isfinite(pixels) || std::fabs(pixels) > QWIDGETSIZE_MAX)
        throw ComponentError(ErrorNumber::InvalidPropertyValue,
            QStringLiteral("Invalid property value: %1 twips").arg(static_cast<double>(twips)));
    const int whole = twipsToPixels(twips, twipsPerPixel);
    return isSize ? std::max(whole, 0) : whole;
}

} // namespace

DisplayWidget::DisplayWidget(ScreenMetrics metrics, QWidget* parent)
    : QAbstractScrollArea(parent)
    , m_metrics(metrics)
    , m_readout(new PixelReadout(this))
{
    // No frame: the whole extent is viewport, so an image fitted to the display shows no scroll bars.
    setFrameShape(QFrame::NoFrame);
    viewport()->setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    updateScrollBars();
}

QColor DisplayWidget::backgroundColor() { return QColor(0x40, 0x48, 0x58); }

QColor DisplayWidget::traceColor() { return QColor(0x00, 0xff, 0x00); }

QColor DisplayWidget::regionColor() { return QColor(0xff, 0xc0, 0x00); }

float DisplayWidget::Left() const { return pixelsToTwips(x(), m_metrics.twipsPerPixelX); }

void DisplayWidget::Left(float twips) { move(pixelsOf(twips, m_metrics.twipsPerPixelX, false), y()); }

float DisplayWidget::Top() const { return pixelsToTwips(y(), m_metrics.twipsPerPixelY); }

void DisplayWidget::Top(float twips) { move(x(), pixelsOf(twips, m_metrics.twipsPerPixelY, false)); }

float DisplayWidget::Width() const { return pixelsToTwips(width(), m_metrics.twipsPerPixelX); }

void DisplayWidget::Width(float twips) { resize(pixelsOf(twips, m_metrics.twipsPerPixelX, true), height()); }

float DisplayWidget::Height() const { return pixelsToTwips(height(), m_metrics.twipsPerPixelY); }

void DisplayWidget::Height(float twips) { resize(width(), pixelsOf(twips, m_metrics.twipsPerPixelY, true)); }

double DisplayWidget::Zoom() const { return m_zoom; }

void DisplayWidget::Zoom(double zoom)
{
    if (!isAcceptableZoom(zoom))
        throw ComponentError(ErrorNumber::InvalidPropertyValue,
            QStringLiteral("Invalid property value: zoom %1 is not a positive number").arg(zoom));
    m_zoom = zoom;
    updateScrollBars();
    viewport()->update();
    updateReadout();
}

void DisplayWidget::AScopeMode(int32_t mode)
{
    m_aScopeMode = mode;
    viewport()->update();
}

void DisplayWidget::Reset()
{
    m_frame.reset();
    m_raster.clear();
    updateScrollBars();
    viewport()->update();
    updateReadout();
}

void DisplayWidget::ShowImage(LumoImage& image)
{
    auto frame = image.frame();
    if (!frame || !isConsistent(*frame))
        throw ComponentError(ErrorNumber::InternalError,
            QStringLiteral("The image's planes do not match its size; nothing shown"));
    const bool resized = !m_frame || m_frame->width != frame->width || m_frame->height != frame->height;
    // A published frame never changes while it is held (the display holds this one), so the same
    // frame again is the same picture: the channels a grab did not capture are not drawn again.
    const bool same = frame == m_frame;
    m_frame = std::move(frame);
    // Only the image's size counts here: a new zoom or display size updates the bars itself, and
    // a freerun shows a frame of the same size on every tick.
    if (resized)
        updateScrollBars();
    if (!same)
        viewport()->update();
    updateReadout();
}

void DisplayWidget::setCaption(const QPixmap& picture)
{
    const QRect before = captionRect();
    m_caption = picture;
    viewport()->update(before.united(captionRect()));
}

QRect DisplayWidget::captionRect() const
{
    // Clear of the viewport's edge.
    constexpr int kInset = 3;
    if (m_caption.isNull())
        return {};
    return { QPoint(kInset, kInset), m_caption.deviceIndependentSize().toSize() };
}

QPoint DisplayWidget::scrollPosition() const
{
    return { horizontalScrollBar()->value(), verticalScrollBar()->value() };
}

int32_t DisplayWidget::traceRow() const
{
    return m_frame ? aScopeRow(rowUnderPointer(), m_frame->height) : 0;
}

void DisplayWidget::setMarkedRegion(const QRect& imagePixels)
{
    if (imagePixels == m_markedRegion)
        return;
    m_markedRegion = imagePixels;
    viewport()->update();
}

QSize DisplayWidget::zoomedSize() const
{
    if (!m_frame)
        return { 0, 0 };
    return { zoomedExtent(m_frame->width, m_zoom), zoomedExtent(m_frame->height, m_zoom) };
}

QRect DisplayWidget::visibleImageRect() const
{
    const QRect view(
        QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value()), viewport()->size());
    return view.intersected(QRect(QPoint(0, 0), zoomedSize()));
}

QSize DisplayWidget::viewportSizeFor(QSize extent) const
{
    // Decided on the whole extent, not on the viewport that the bars shown now have shrunk: else
    // an image that fits once the bars are gone keeps them and hides its last rows.
    const QSize whole = maximumViewportSize();
    const int barHeight = horizontalScrollBar()->sizeHint().height();
    const int barWidth = verticalScrollBar()->sizeHint().width();
    bool horizontal = extent.width() > whole.width();
    bool vertical = extent.height() > whole.height();
    // One bar takes room from the other axis, which may then need its bar too.
    vertical = vertical || (horizontal && extent.height() > whole.height() - barHeight);
    horizontal = horizontal || (vertical && extent.width() > whole.width() - barWidth);
    return { whole.width() - (vertical ? barWidth : 0), whole.height() - (horizontal ? barHeight : 0) };
}

void DisplayWidget::updateScrollBars()
{
    const QSize extent = zoomedSize();
    const QSize view = viewportSizeFor(extent);
    const auto step = static_cast<int>(std::clamp(std::ceil(m_zoom), 1.0, 64.0));
    horizontalScrollBar()->setRange(0, std::max(0, extent.width() - view.width()));
    horizontalScrollBar()->setPageStep(std::max(1, view.width()));
    horizontalScrollBar()->setSingleStep(step);
    verticalScrollBar()->setRange(0, std::max(0, extent.height() - view.height()));
    verticalScrollBar()->setPageStep(std::max(1, view.height()));
    verticalScrollBar()->setSingleStep(step);
}

void DisplayWidget::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void DisplayWidget::scrollContentsBy(int, int)
{
    viewport()->update();
    updateReadout();
}

std::optional<QPoint> DisplayWidget::pixelUnderPointer() const
{
    if (!m_frame || !m_pointer)
        return std::nullopt;
    const QPoint zoomed = *m_pointer + QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
    if (!QRect(QPoint(0, 0), zoomedSize()).contains(zoomed))
        return std::nullopt;
    return QPoint(
        sourceIndex(zoomed.x(), m_zoom, m_frame->width), sourceIndex(zoomed.y(), m_zoom, m_frame->height));
}

std::optional<int32_t> DisplayWidget::rowUnderPointer() const
{
    const auto pixel = pixelUnderPointer();
    return pixel ? std::optional<int32_t>(pixel->y()) : std::nullopt;
}

void DisplayWidget::updateReadout()
{
    const auto pixel = pixelUnderPointer();
    if (!pixel) {
        m_readout->hide();
        return;
    }
    const QString text
        = PixelReadout::textFor(pixel->x(), pixel->y(), m_frame->level(pixel->x(), pixel->y()));
    m_readout->showAt(text, viewport()->mapTo(this, *m_pointer), viewport()->geometry());
}

void DisplayWidget::pointerMoved(std::optional<QPoint> position)
{
    const auto before = rowUnderPointer();
    m_pointer = position;
    if (m_aScopeMode != 0 && rowUnderPointer() != before)
        viewport()->update();
    updateReadout();
}

void DisplayWidget::mouseMoveEvent(QMouseEvent* event)
{
    pointerMoved(event->position().toPoint());
    QAbstractScrollArea::mouseMoveEvent(event);
}

bool DisplayWidget::viewportEvent(QEvent* event)
{
    // The scroll area does not route Leave from its viewport, so it is caught here.
    if (event->type() == QEvent::Leave)
        pointerMoved(std::nullopt);
    return QAbstractScrollArea::viewportEvent(event);
}

void DisplayWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    const QRect visible = visibleImageRect();
    paintBackgroundAround(painter, visible);
    if (m_frame && !visible.isEmpty()) {
        painter.drawImage(QPoint(0, 0), m_raster.build(m_frame, m_zoom, visible));
        if (m_aScopeMode != 0)
            paintTrace(painter);
        if (!m_markedRegion.isEmpty())
            paintMarkedRegion(painter);
    }
    if (!m_caption.isNull())
        painter.drawPixmap(captionRect().topLeft(), m_caption);
}

void DisplayWidget::paintBackgroundAround(QPainter& painter, const QRect& visible) const
{
    // Only the strips right of and below the image: the image itself is drawn opaque.
    const QRect whole = viewport()->rect();
    const int imageWidth = visible.isEmpty() ? 0 : visible.width();
    const int imageHeight = visible.isEmpty() ? 0 : visible.height();
    const QColor background = backgroundColor();
    painter.fillRect(QRect(imageWidth, 0, whole.width() - imageWidth, whole.height()), background);
    painter.fillRect(QRect(0, imageHeight, imageWidth, whole.height() - imageHeight), background);
}

void DisplayWidget::paintTrace(QPainter& painter) const
{
    const int32_t row = traceRow();
    const std::vector<int32_t>& columns = m_raster.columns();
    const int32_t viewHeight = viewport()->height();
    QPolygon trace(static_cast<int>(columns.size()));
    for (int i = 0; i < trace.size(); ++i)
        trace.setPoint(i, i, traceY(m_frame->level(columns[static_cast<size_t>(i)], row), viewHeight));
    painter.setPen(QPen(traceColor(), 1));
    if (trace.size() == 1)
        painter.drawPoint(trace.point(0));
    else
        painter.drawPolyline(trace);
}

void DisplayWidget::paintMarkedRegion(QPainter& painter) const
{
    const QRect pixels = m_markedRegion.intersected(QRect(0, 0, m_frame->width, m_frame->height));
    if (pixels.isEmpty())
        return;
    // The zoomed extent of the first n image pixels is where pixel n begins on screen, so the
    // outline lies on the screen pixels that show the region's edge pixels.
    const QPoint first(zoomedExtent(pixels.left(), m_zoom), zoomedExtent(pixels.top(), m_zoom));
    const QPoint last(
        zoomedExtent(pixels.right() + 1, m_zoom) - 1, zoomedExtent(pixels.bottom() + 1, m_zoom) - 1);
    const QRect onScreen = QRect(first, last).translated(-scrollPosition());
    painter.setPen(QPen(regionColor(), 1));
    painter.setBrush(Qt::NoBrush);
    // A rectangle's outline covers one pixel more than its width and height.
    painter.drawRect(onScreen.adjusted(0, 0, -1, -1));
}
