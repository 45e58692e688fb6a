#pragma once

#include <QGroupBox>

// A frame drawn as the window's design expects it: the border at half the title's height and the
// title over the border, so that the controls the design places just below the title sit inside
// the frame. (Fusion puts the title above a border that starts a whole line lower, where the
// design already has its scale marks and buttons.)
class FrameBox : public QGroupBox {
    Q_OBJECT
public:
    explicit FrameBox(const QString& title, QWidget* parent = nullptr);

    // Where the title is drawn, as tall as its glyphs and no taller: nothing the frame holds may
    // reach into it.
    QRect titleRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};
