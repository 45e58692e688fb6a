#pragma once

#include <QPixmap>
#include <QProxyStyle>

// The application's style for one opaque text box that is written often (the grab time), with
// the box's frame kept as a picture: the frame and the background beneath it are drawn by the
// style once per size, state and palette, and copied on every later paint, so that a new text
// costs only its glyphs. Everything else is the application style's own.
//
// The box must fill its background itself (autoFillBackground with a solid brush), which is what
// the picture holds beneath the frame; it is then the same pixels as the style draws.
class CachedPanelStyle : public QProxyStyle {
public:
    // Sets itself as the box's style; it belongs to the box.
    static void install(QWidget& box);

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
        const QWidget* widget) const override;

private:
    explicit CachedPanelStyle(QWidget& box);

    struct Key {
        QSize size;
        QStyle::State state;
        qint64 palette = 0;
        Qt::LayoutDirection direction = Qt::LeftToRight;
        int lineWidth = 0;
        qreal pixelRatio = 1.0;
        bool operator==(const Key&) const = default;
    };

    const QWidget& m_box;
    mutable Key m_key;
    mutable QPixmap m_panel;
};
