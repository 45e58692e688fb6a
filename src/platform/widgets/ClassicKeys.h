#pragma once

class QKeyEvent;
class QWidget;

// The classic platform's Enter: it presses the button that has the focus, although no button is
// a default one (Qt's buttons that are not auto-default leave Enter to their window).
namespace ClassicKeys {

// For a key event that reached the window: Enter or Return on an enabled push button with the
// focus clicks it. True when the event was Enter or Return, which the window then takes.
bool enterPressesFocusedButton(const QWidget& window, const QKeyEvent& event);

} // namespace ClassicKeys
