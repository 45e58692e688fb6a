/*
 * Turns Enter into a click on the window's focused push button.
 */
#include "ClassicKeys.h"

#include <QKeyEvent>
#include <QPushButton>

namespace ClassicKeys {

bool enterPressesFocusedButton(const QWidget& window, const QKeyEvent& event)
{
    if (event.key() != Qt::Key_Return && event.key() != Qt::Key_Enter)
        return false;
    if (auto* button = qobject_cast<QPushButton*>(window.focusWidget()); button && button->isEnabled())
        button->click();
    // Enter is taken even when nothing was clicked.
    return true;
}

} // namespace ClassicKeys
