#include "CachedPanelStyle.h"

#include <QPainter>
#include <QStyleFactory>
#include <QStyleOptionFrame>
#include <QWidget>

// A style of the same kind as the box's, which the proxy owns.
CachedPanelStyle::CachedPanelStyle(QWidget& box)
    : QProxyStyle(QStyleFactory::create(box.style()->name()))
    , m_box(box)
{
    setParent(&box);
}

void CachedPanelStyle::install(QWidget& box) { box.setStyle(new CachedPanelStyle(box)); }

void CachedPanelStyle::drawPrimitive(
    PrimitiveElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const
{
    const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
    const QBrush background = m_box.palette().brush(m_box.backgroundRole());
    // Only the box's own panel over its whole rectangle, drawn by a plain painter: anything else
    // (a clip, a transformation, a panel drawn elsewhere) is drawn by the style as it is.
    if (element != PE_PanelLineEdit || widget != &m_box || frame == nullptr || option->rect != m_box.rect()
        || !m_box.autoFillBackground() || background.style() != Qt::SolidPattern || !background.isOpaque()
        || painter->transform().type() != QTransform::TxNone || painter->opacity() != 1.0) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    const Key key { option->rect.size(), option->state, option->palette.cacheKey(), option->direction,
        frame->lineWidth, painter->device()->devicePixelRatioF() };
    if (m_panel.isNull() || !(key == m_key)) {
        m_panel = QPixmap(option->rect.size() * key.pixelRatio);
        m_panel.setDevicePixelRatio(key.pixelRatio);
        m_panel.fill(background.color());
        QPainter panel(&m_panel);
        QStyleOptionFrame at = *frame;
        at.rect = QRect(QPoint(0, 0), option->rect.size());
        QProxyStyle::drawPrimitive(element, &at, &panel, widget);
        m_key = key;
    }
    painter->drawPixmap(option->rect.topLeft(), m_panel);
}
