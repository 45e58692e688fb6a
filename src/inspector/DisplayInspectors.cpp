/*
 * Gives each display that is a DisplayWidget a context menu entry and a key that open its
 * inspector window. Both routes run open() through m_report; it makes the window on first use and
 * shows the same one afterwards. Keys arrive through an event filter on the main window, which
 * also closes the inspectors when that window is hidden. One index ties a display, its action and
 * its inspector together.
 */
#include "DisplayInspectors.h"

#include "DisplayWidget.h"
#include "ErrorReport.h"
#include "LumoDisplayEx.h"

#include <QAction>
#include <QCursor>
#include <QKeyEvent>

DisplayInspectors::DisplayInspectors(const std::array<LumoDisplayEx*, 4>& displays,
    InspectorWindow::Level level, const ErrorReport& report, QWidget& window)
    : m_level(std::move(level))
    , m_report(report)
    , m_window(window)
{
    for (size_t i = 0; i < displays.size(); ++i) {
        // The cast gives null for another display type as well as for a null pointer. The slot
        // then stays empty instead of being closed up, so display 2 keeps index 2 even when
        // display 1 gets no inspector.
        auto* display = dynamic_cast<DisplayWidget*>(displays[i]);
        m_displays[i] = display;
        if (!display)
            continue;
        // The display is the action's parent and deletes it; m_actions only points to it.
        auto* action = new QAction(actionText(), display);
        action->setObjectName(QStringLiteral("inspectorAction%1").arg(i));
        const int index = static_cast<int>(i);
        // With this as the context object, the connection ends with this object, although the
        // action lives on in its display.
        connect(action, &QAction::triggered, this,
            [this, index] { m_report.run([this, index] { open(index); }); });
        display->addAction(action);
        display->setContextMenuPolicy(Qt::ActionsContextMenu);
        m_actions[i] = action;
    }
    m_window.installEventFilter(this);
}

DisplayInspectors::~DisplayInspectors()
{
    m_window.removeEventFilter(this);
    // Before the displays go: an inspector lets go of its display when it is destroyed.
    for (auto& inspector : m_inspectors)
        inspector.reset();
}

QString DisplayInspectors::actionText()
{
    // The key after a tab shows in the menu's shortcut column; it is no shortcut of the window,
    // which would take the letter from the text boxes.
    return QStringLiteral("ヒストグラム...\tH");
}

void DisplayInspectors::open(int display)
{
    const auto i = static_cast<size_t>(display);
    // A negative number turns into a huge size_t, so the one comparison refuses -1 as well as 4.
    if (i >= m_displays.size() || !m_displays[i])
        return;
    if (!m_inspectors[i])
        m_inspectors[i]
            = std::make_unique<InspectorWindow>(*m_displays[i], display, m_level, m_report, &m_window);
    InspectorWindow& inspector = *m_inspectors[i];
    inspector.show();
    inspector.raise();
    inspector.activateWindow();
}

InspectorWindow* DisplayInspectors::inspector(int display) const
{
    // Unlike open(), which ignores a bad index, at() throws std::out_of_range.
    return m_inspectors.at(static_cast<size_t>(display)).get();
}

QAction* DisplayInspectors::action(int display) const { return m_actions.at(static_cast<size_t>(display)); }

bool DisplayInspectors::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != &m_window)
        return false;
    // Closing the main window closes the inspectors with it; minimising it leaves them to the
    // window manager.
    if (event->type() == QEvent::Hide && !event->spontaneous()) {
        for (auto& inspector : m_inspectors)
            if (inspector)
                inspector->close();
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    // Ctrl+H and the like pass on untouched, and holding the key down opens the inspector once,
    // not at every repeat.
    if (key->key() != kKey || key->modifiers() != Qt::NoModifier || key->isAutoRepeat())
        return false;
    const std::optional<int> display = displayUnderPointer();
    if (!display)
        return false;
    m_report.run([this, display] { open(*display); });
    // Consumes the key; in the other cases false lets the window handle the event as usual.
    return true;
}

std::optional<int> DisplayInspectors::displayUnderPointer() const
{
    const QPoint pointer = QCursor::pos();
    for (size_t i = 0; i < m_displays.size(); ++i) {
        const DisplayWidget* display = m_displays[i];
        // A hidden display keeps its geometry, hence the visibility test. rect() starts at 0,0, so
        // the pointer is mapped first: at 310,220 over a display whose corner is at 300,200 it
        // becomes 10,20.
        if (display && display->isVisible() && display->rect().contains(display->mapFromGlobal(pointer)))
            return static_cast<int>(i);
    }
    return std::nullopt;
}
