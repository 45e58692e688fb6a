#pragma once

#include "InspectorWindow.h"

#include <QObject>
#include <array>
#include <memory>
#include <optional>

class LumoDisplayEx;
class QAction;

// The inspectors of a window's four displays, each opened by the operator from its display: the
// entry of the display's context menu, or the key H while the pointer is over the display (when
// the control with the focus leaves the key unused, as the buttons, sliders and the displays do).
// Display i shows channel i. An inspector is made at its first opening and kept; closed, it holds
// nothing. Displays other than DisplayWidget get no inspector.
class DisplayInspectors : public QObject {
    Q_OBJECT

public:
    static constexpr Qt::Key kKey = Qt::Key_H;

    // window: the main window, which the displays sit in; it must outlive this.
    DisplayInspectors(const std::array<LumoDisplayEx*, 4>& displays, InspectorWindow::Level level,
        const ErrorReport& report, QWidget& window);
    ~DisplayInspectors() override;

    // Shows display i's inspector, made on first use, and brings it to the front.
    void open(int display);
    // Null until display i's inspector was first opened.
    InspectorWindow* inspector(int display) const;
    // The context menu entry of display i; null for a display that gets no inspector.
    QAction* action(int display) const;

    static QString actionText();

protected:
    // The main window's keys that its controls left unused, and its hiding.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::optional<int> displayUnderPointer() const;

    std::array<DisplayWidget*, 4> m_displays {};
    std::array<QAction*, 4> m_actions {};
    std::array<std::unique_ptr<InspectorWindow>, 4> m_inspectors;
    InspectorWindow::Level m_level;
    const ErrorReport& m_report;
    QWidget& m_window;
};
