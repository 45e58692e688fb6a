/*
 * Draws one row of levels as a curve with the level line and the markers, and reports clicks as
 * image columns. A click does not change the view itself: it emits markerPlaced, and a new marker
 * shows once it comes back through setProfile, which stores the state and requests the repaint.
 * ProfileScale converts between view and image columns both ways.
 */
#include "ProfileView.h"

#include "ProfileScale.h"
#include "ZoomMapping.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <algorithm>

ProfileView::ProfileView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("profile"));
    setMinimumSize(256, 100);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::CrossCursor);
}

QColor ProfileView::traceColor() { return QColor(0x00, 0x80, 0x00); }

QColor ProfileView::levelColor() { return QColor(0xe0, 0x20, 0x20); }

QColor ProfileView::markerColor() { return QColor(0x20, 0x40, 0xe0); }

QSize ProfileView::sizeHint() const { return { 512, 140 }; }

void ProfileView::setProfile(std::vector<uint8_t> profile, int level, const ProfileMarkers& markers)
{
    if (profile == m_profile && level == m_level && markers == m_markers)
        return;
    m_profile = std::move(profile);
    m_level = level;
    m_markers = markers;
    update();
}

void ProfileView::mousePressEvent(QMouseEvent* event)
{
    // With no row there is no column to report, so the click goes to the base class, as do other
    // buttons.
    if (m_profile.empty() || (event->button() != Qt::LeftButton && event->button() != Qt::RightButton)) {
        QWidget::mousePressEvent(event);
        return;
    }
    const auto column = ProfileScale::columnAt(
        event->position().toPoint().x(), width(), static_cast<int32_t>(m_profile.size()));
    Q_EMIT markerPlaced(
        event->button() == Qt::LeftButton ? ProfileMarkers::Which::A : ProfileMarkers::Which::B, column);
    event->accept();
}

void ProfileView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    const int w = width();
    const int h = height();
    const auto columns = static_cast<int32_t>(m_profile.size());
    painter.setPen(QPen(levelColor(), 1, Qt::DashLine));
    // Clamped before the cast, which alone would turn 256 into 0.
    const int levelY = traceY(static_cast<uint8_t>(std::clamp(m_level, 0, 255)), h);
    painter.drawLine(0, levelY, w - 1, levelY);
    if (columns > 0) {
        // One point per view column, each the level of the image column it shows.
        QPolygon trace(w);
        // A wide row is sampled rather than averaged: 640 columns in a view 320 wide show columns
        // 0, 2, 4 and so on.
        for (int x = 0; x < w; ++x)
            trace.setPoint(
                x, x, traceY(m_profile[static_cast<size_t>(ProfileScale::columnAt(x, w, columns))], h));
        painter.setPen(QPen(traceColor(), 1));
        painter.drawPolyline(trace);
    }
    paintMarker(painter, m_markers.a, QStringLiteral("A"));
    paintMarker(painter, m_markers.b, QStringLiteral("B"));
}

void ProfileView::paintMarker(QPainter& painter, std::optional<int32_t> column, const QString& name) const
{
    // A marker past the end of a narrower row stays set but is not drawn.
    if (!column || *column < 0 || static_cast<size_t>(*column) >= m_profile.size())
        return;
    const int x = ProfileScale::xOf(*column, width(), static_cast<int32_t>(m_profile.size()));
    painter.setPen(QPen(markerColor(), 1));
    painter.drawLine(x, 0, x, height() - 1);
    // drawText takes the baseline, so adding the ascent puts the name just below the top edge.
    painter.drawText(x + 3, painter.fontMetrics().ascent() + 1, name);
}
