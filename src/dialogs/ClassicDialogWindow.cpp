#include "ClassicDialogWindow.h"

#include "ClassicKeys.h"
#include "WindowFrameEvents.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>

ClassicDialogWindow::ClassicDialogWindow(ScreenMetrics metrics)
    : QDialog(nullptr)
    , m_metrics(metrics)
{
}

void ClassicDialogWindow::place(QWidget* control, float left, float top, float width, float height) const
{
    control->setGeometry(QRect(
        QPoint(twipsToPixels(left, m_metrics.twipsPerPixelX), twipsToPixels(top, m_metrics.twipsPerPixelY)),
        pixelsOf(width, height)));
}

QSize ClassicDialogWindow::pixelsOf(float width, float height) const
{
    return { twipsToPixels(width, m_metrics.twipsPerPixelX),
        twipsToPixels(height, m_metrics.twipsPerPixelY) };
}

void ClassicDialogWindow::clearDefaultButtons()
{
    for (QPushButton* button : findChildren<QPushButton*>()) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
}

void ClassicDialogWindow::centreOnScreen()
{
    m_centred = true;
    moveToScreenCentre();
}

void ClassicDialogWindow::showEvent(QShowEvent* event)
{
    // QDialog's own showEvent centres the window, and skipping it is the point: one that is not
    // centred on purpose is left where the windowing system places a new window.
    QWidget::showEvent(event); // NOLINT(bugprone-parent-virtual-call)
    // The frame is known only once the window is shown; centre the whole frame, not the client.
    if (m_centred) {
        moveToScreenCentre();
        m_frameAwaited = frameGeometry() == geometry();
    }
}

void ClassicDialogWindow::moveEvent(QMoveEvent* event)
{
    QDialog::moveEvent(event);
    centreFramed();
}

bool ClassicDialogWindow::nativeEvent(const QByteArray& eventType, void* message, qintptr* result)
{
    if (WindowFrameEvents::frameChanged(eventType, message))
        QMetaObject::invokeMethod(this, &ClassicDialogWindow::centreFramed, Qt::QueuedConnection);
    return QDialog::nativeEvent(eventType, message, result);
}

void ClassicDialogWindow::centreFramed()
{
    if (!m_frameAwaited || !isVisible() || frameGeometry() == geometry())
        return;
    m_frameAwaited = false;
    moveToScreenCentre();
}

void ClassicDialogWindow::moveToScreenCentre()
{
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

void ClassicDialogWindow::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (key == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept(); // QDialog would reject; these windows have no cancel button
        return;
    }
    // Reaches the window only when the focused control left it unused.
    if (ClassicKeys::enterPressesFocusedButton(*this, *event)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
