#pragma once

#include "Twips.h"

#include <QDialog>

// A dialog window with the classic keys: it has no default or cancel button, so Escape does not
// close it and Enter in another control presses nothing; Enter on a focused button presses that
// button. Places and sizes are given in twips and converted with the screen's metrics. It opens
// where the windowing system puts a new window, or centred on the screen when asked.
class ClassicDialogWindow : public QDialog {
    Q_OBJECT
public:
    explicit ClassicDialogWindow(ScreenMetrics metrics);

    // Places a control at left, top with width x height, all in twips of the client area.
    void place(QWidget* control, float left, float top, float width, float height) const;
    QSize pixelsOf(float width, float height) const;
    // Takes the default and auto-default role from every push button of the window.
    void clearDefaultButtons();
    // Shows the window centred on the primary screen from now on.
    void centreOnScreen();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    bool nativeEvent(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    void moveToScreenCentre();
    // Centres the window again once the window manager has framed it: at the showing its frame
    // is not known yet, so the window was centred by its inner size.
    void centreFramed();

    ScreenMetrics m_metrics;
    bool m_centred = false;
    // Shown centred, and not yet centred by its frame.
    bool m_frameAwaited = false;
};
