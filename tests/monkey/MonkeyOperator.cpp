/*
 * Plays random events on the main window and checks afterwards that its state and layout agree.
 * start() creates the window and must come first, since act(), close() and violation() use it
 * unchecked. The choices, including the answers to dialogs that open in the middle of an action,
 * come from one seeded generator, so their order matters. chooserAnswer() notes which error number
 * the picked file may cause, and onMessage() uses it to tell a requested failure from an
 * unexpected one, which violation() then reports.
 */
#include "MonkeyOperator.h"

#include "DeviceSetupTexts.h"
#include "DropDownList.h"
#include "GridLayout.h"
#include "LumoDisplayEx.h"
#include "ScrollSlider.h"
#include "Timer.h"
#include "Twips.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTest>

MonkeyOperator::MonkeyOperator(uint32_t seed)
    : m_random(seed)
{
    // The callbacks are set before a window exists because its startup already shows the chooser.
    m_parts.board.setReasonSink([](const QString&) {});
    m_parts.chooser.answerer = [this] { return chooserAnswer(); };
    m_parts.saveDialog.answerer = [this] { return saveAnswer(); };
    m_parts.messageBox.onShow = [this](const RecordingMessageBox::Shown& shown) { onMessage(shown); };
}

// Members go in reverse order of declaration, so the window is destroyed before the parts whose
// services it was given.
MonkeyOperator::~MonkeyOperator() = default;

// Gives 0 to count - 1, so count must be at least 1. Each call advances the shared generator: a
// draw added or removed anywhere changes what a given seed does from there on.
int MonkeyOperator::pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(m_random); }

QString MonkeyOperator::start()
{
    m_window = std::make_unique<frmMain>(m_parts.services());
    for (size_t i = 0; i < m_displays.size(); ++i)
        m_displays[i] = m_window->display(static_cast<int>(i));
    m_failNumberBefore = m_failNumberNow;
    return QStringLiteral("start");
}

QString MonkeyOperator::close()
{
    // m_window still points to the closed window, so violation() can read its controls afterwards.
    m_window->close();
    return QStringLiteral("close the window");
}

std::optional<QString> MonkeyOperator::chooserAnswer()
{
    std::optional<QString> answer;
    // One answer in eight is empty, as when the operator cancels.
    if (pick(8) != 0)
        answer = m_boards.boards().at(pick(static_cast<int>(m_boards.boards().size()))).path;
    // Without a new choice the path that the chooser already holds stays in force, and so does its
    // error number.
    const QString inForce = answer ? *answer : m_parts.chooser.strVideoConfFilePath();
    // Both numbers count until the next action. After a change from fail-Close.ini to
    // fail-Open.ini, reports that start with "513 : " or "514 : " are both taken as requested.
    m_failNumberBefore = m_failNumberNow;
    m_failNumberNow = m_boards.failNumber(inForce);
    return answer;
}

QString MonkeyOperator::saveAnswer()
{
    // The timer goes on ticking while the save dialog is open.
    if (pick(3) == 0)
        waitForTicks();
    // A quarter of the answers are empty, a quarter lie in a subfolder that is not created here,
    // and half use one of three names, so later saves can meet a file from an earlier one.
    switch (pick(4)) {
    case 0:
        return {};
    case 1:
        return m_saveRoot.filePath(QStringLiteral("missing/x.bmp"));
    default:
        return m_saveRoot.filePath(QStringLiteral("画像 %1.bmp").arg(pick(3)));
    }
}

void MonkeyOperator::onMessage(const RecordingMessageBox::Shown& shown)
{
    // Title and icon together mark the top-level report; other messages are neither counted as
    // injected nor held against the window here.
    const bool topLevelReport
        = shown.title == DeviceSetupTexts::applicationTitle() && shown.icon == MessageIcon::Warning;
    // The separator belongs to the comparison, so 501 does not match a text that starts with 5011,
    // and 0 matches nothing.
    const auto fromNumber = [&](int number) {
        return number != 0 && shown.text.startsWith(QString::number(number) + QStringLiteral(" : "));
    };
    if (topLevelReport && (fromNumber(m_failNumberNow) || fromNumber(m_failNumberBefore)))
        ++m_injectedReports;
    else if (topLevelReport && m_unexpectedReport.isEmpty())
        m_unexpectedReport = shown.text;
    // A real message box runs a nested event loop, in which the running timer's ticks come in.
    if (!m_inNestedTick && m_window && m_window->controls().Timer1->isTicking() && pick(3) == 0) {
        // A message shown by the nested tick comes back into this method; the flag keeps it from
        // ticking again, so the nesting stays one level deep.
        m_inNestedTick = true;
        const int before = static_cast<int>(m_parts.messageBox.shown.size());
        Q_EMIT m_window->controls().Timer1->Tick();
        ++m_ticks;
        if (shown.text.startsWith(QStringLiteral("取込エラー発生"))
            && m_parts.messageBox.shown.size() > before && m_unexpectedReport.isEmpty())
            m_unexpectedReport
                = QStringLiteral("a tick during the grab error message showed another message");
        m_inNestedTick = false;
    }
}

QString MonkeyOperator::act()
{
    // This has to precede the action, because a chooser opened during it sets both numbers anew.
    m_failNumberBefore = m_failNumberNow;
    // Of eleven equal chances, clicks and waiting get three each, list entries two, and slider,
    // resize and key one each.
    switch (pick(11)) {
    case 0:
    case 1:
    case 2:
        return clickSomething();
    case 3:
    case 4:
        return pickListEntry();
    case 5:
        return moveSlider();
    case 6:
        return resizeOrMinimize();
    case 7:
        return pressKey();
    default:
        return waitForTicks();
    }
}

QString MonkeyOperator::clickSomething()
{
    const MainWindowControls& c = m_window->controls();
    QAbstractButton* const buttons[] = {
        c.cmdGrab,
        c.cmdGrab,
        c.cmdFreerun,
        c.cmdFreerun,
        c.cmdResetVideoConfFile,
        c.cmdSaveImage,
        c.cmdDispMinus,
        c.cmdDispPlus,
        c.cmdDisp1,
        c.cmdDispFull,
        c.chkAScope,
    };
    // cmdGrab and cmdFreerun stand twice among the eleven entries, so each is hit twice as often
    // as any other button.
    QAbstractButton* button = buttons[pick(static_cast<int>(std::size(buttons)))];
    // Read before the click, since the handler may change the button's state.
    const bool enabled = button->isEnabled();
    // A disabled button takes no click, as on the screen.
    button->click();
    return QStringLiteral("click %1%2")
        .arg(button->objectName(), enabled ? QString() : QStringLiteral(" (disabled)"));
}

QString MonkeyOperator::pickListEntry()
{
    const MainWindowControls& c = m_window->controls();
    DropDownList* const lists[] = { c.cboChannel, c.cboTrigger, c.cboImageType };
    DropDownList* list = lists[pick(3)];
    // pick() has no valid range for a count of 0, so an empty list must return first.
    if (list->ListCount() == 0)
        return QStringLiteral("open the empty %1").arg(list->objectName());
    const int index = pick(list->ListCount());
    list->setCurrentIndex(index);
    return QStringLiteral("choose %1 entry %2").arg(list->objectName()).arg(index);
}

QString MonkeyOperator::moveSlider()
{
    const MainWindowControls& c = m_window->controls();
    ScrollSlider* const sliders[] = { c.sldBinLevel, c.sldExposure, c.sldOffset };
    ScrollSlider* slider = sliders[pick(3)];
    static const QAbstractSlider::SliderAction kActions[] = {
        QAbstractSlider::SliderSingleStepAdd,
        QAbstractSlider::SliderSingleStepSub,
        QAbstractSlider::SliderPageStepAdd,
        QAbstractSlider::SliderPageStepSub,
        QAbstractSlider::SliderToMinimum,
        QAbstractSlider::SliderToMaximum,
    };
    // One value more than there are actions: 0 to 5 choose an action, 6 means a drag.
    const int how = pick(static_cast<int>(std::size(kActions)) + 1);
    if (how == static_cast<int>(std::size(kActions))) {
        // A drag of the thumb to anywhere on the track.
        const int value = std::uniform_int_distribution<int>(slider->minimum(), slider->maximum())(m_random);
        slider->setValue(value);
        return QStringLiteral("drag %1 to %2").arg(slider->objectName()).arg(value);
    }
    slider->triggerAction(kActions[how]);
    return QStringLiteral("step %1 by action %2")
        .arg(slider->objectName())
        .arg(static_cast<int>(kActions[how]));
}

QString MonkeyOperator::resizeOrMinimize()
{
    // A minimized window is always restored here before any new size is tried.
    if (m_window->isMinimized()) {
        m_window->showNormal();
        return QStringLiteral("restore");
    }
    if (pick(5) == 0) {
        m_window->showMinimized();
        return QStringLiteral("minimize");
    }
    const int width = std::uniform_int_distribution<int>(80, 2400)(m_random);
    const int height = std::uniform_int_distribution<int>(60, 1600)(m_random);
    m_window->resize(width, height);
    return QStringLiteral("resize to %1 x %2").arg(width).arg(height);
}

QString MonkeyOperator::pressKey()
{
    // The keys an operator uses without a mouse: focus moves, list and slider keys, the button key.
    static const Qt::Key kKeys[] = {
        Qt::Key_Tab,
        Qt::Key_Backtab,
        Qt::Key_Left,
        Qt::Key_Right,
        Qt::Key_Up,
        Qt::Key_Down,
        Qt::Key_PageUp,
        Qt::Key_PageDown,
        Qt::Key_Home,
        Qt::Key_End,
        Qt::Key_Space,
    };
    const Qt::Key key = kKeys[pick(static_cast<int>(std::size(kKeys)))];
    // Without a focused child the key goes to the window itself.
    QWidget* target = m_window->focusWidget();
    if (!target)
        target = m_window.get();
    const QString name = target->objectName();
    QTest::keyClick(target, key);
    return QStringLiteral("press key %1 on %2").arg(QKeySequence(key).toString(), name);
}

QString MonkeyOperator::waitForTicks()
{
    Timer* timer = m_window->controls().Timer1;
    const int wanted = 1 + pick(4);
    int delivered = 0;
    // The timer is asked again before each tick because a handler may stop it. If three ticks are
    // wanted and the second stops it, two are delivered; with the timer off, none are.
    while (delivered < wanted && timer->isTicking()) {
        Q_EMIT timer->Tick();
        ++delivered;
    }
    // Ticks nested in a message were already added by onMessage() and are not part of delivered.
    m_ticks += delivered;
    // The event loop would paint in the meantime: every display draws what it holds at its zoom.
    if (!m_window->isMinimized())
        for (LumoDisplayEx* display : m_displays)
            display->widget()->grab();
    return QStringLiteral("wait for %1 ticks, %2 came").arg(wanted).arg(delivered);
}

QString MonkeyOperator::violation() const
{
    // The first unexpected report is never cleared, so it is returned on every later call as well.
    if (!m_unexpectedReport.isEmpty())
        return QStringLiteral("unexpected report: ") + m_unexpectedReport;
    const QString state = stateViolation();
    return state.isEmpty() ? gridViolation() : state;
}

QString MonkeyOperator::stateViolation() const
{
    const MainState& s = m_window->state();
    const MainWindowControls& c = m_window->controls();
    // Comes first because the checks below treat the value as a plain 0 or 1.
    if (s.intFreerun != 0 && s.intFreerun != 1)
        return QStringLiteral("intFreerun is %1").arg(s.intFreerun);
    if (!s.blnVideoOpen && (c.cmdGrab->isEnabled() || c.cmdFreerun->isEnabled()))
        return QStringLiteral("a grab button is enabled while blnVideoOpen is false");
    const QString caption = s.intFreerun == 1 ? QStringLiteral("Stop") : QStringLiteral("Freerun");
    if (c.cmdFreerun->text() != caption)
        return QStringLiteral("cmdFreerun reads \"%1\" with intFreerun %2")
            .arg(c.cmdFreerun->text())
            .arg(s.intFreerun);
    // This holds in one direction only: freerun may be on while the timer stands still.
    if (c.Timer1->isTicking() && s.intFreerun != 1)
        return QStringLiteral("Timer1 ticks while intFreerun is 0");
    if (s.intFreerun == 1 && c.cmdGrab->isEnabled())
        return QStringLiteral("cmdGrab is enabled while freerun is on");
    if (s.intFreerun == 0 && s.blnVideoOpen && !c.cmdGrab->isEnabled())
        return QStringLiteral("cmdGrab is disabled while the device is ready and freerun is off");
    if (!c.cmdSaveImage->isEnabled())
        return QStringLiteral("cmdSaveImage is disabled");
    return {};
}

QString MonkeyOperator::gridViolation() const
{
    if (m_window->isMinimized())
        return {};
    const ScreenMetrics metrics;
    // The expected size follows from the window's actual frame, not from the size that
    // resizeOrMinimize() asked for.
    const QRect outer = m_window->frameGeometry();
    // Display 0 is the anchor: its position is taken as given, and only its size is checked.
    const QWidget* d0 = m_displays[0]->widget();
    const float left0 = pixelsToTwips(d0->x(), metrics.twipsPerPixelX);
    const float top0 = pixelsToTwips(d0->y(), metrics.twipsPerPixelY);
    const GridDisplaySize size = gridDisplaySize(pixelsToTwips(outer.width(), metrics.twipsPerPixelX),
        pixelsToTwips(outer.height(), metrics.twipsPerPixelY), left0, top0);
    const QSize expected(twipsToPixels(size.width, metrics.twipsPerPixelX),
        twipsToPixels(size.height, metrics.twipsPerPixelY));
    // The neighbours' places follow from display 0's actual width and height, so an allowed
    // deviation in its size moves them too.
    const int right = twipsToPixels(
        left0 + pixelsToTwips(d0->width(), metrics.twipsPerPixelX) + gridGap, metrics.twipsPerPixelX);
    const int lower = twipsToPixels(
        top0 + pixelsToTwips(d0->height(), metrics.twipsPerPixelY) + gridGap, metrics.twipsPerPixelY);
    const QPoint places[] = { d0->pos(), { right, d0->y() }, { d0->x(), lower }, { right, lower } };
    for (size_t i = 0; i < 4; ++i) {
        const QWidget* display = m_displays[i]->widget();
        const QSize got = display->size();
        // Conversion between twips and pixels may round, so one pixel either way passes: for an
        // expected width of 200, 199 to 201 are accepted.
        if (std::abs(got.width() - expected.width()) > 1 || std::abs(got.height() - expected.height()) > 1)
            return QStringLiteral("display %1 is %2 x %3 for a window of %4 x %5, not %6 x %7")
                .arg(i)
                .arg(got.width())
                .arg(got.height())
                .arg(outer.width())
                .arg(outer.height())
                .arg(expected.width())
                .arg(expected.height());
        // The horizontal and vertical deviations are added: one pixel off in both directions
        // passes, two in one and one in the other does not.
        if ((display->pos() - places[i]).manhattanLength() > 2)
            return QStringLiteral("display %1 is at %2, %3, not %4, %5")
                .arg(i)
                .arg(display->x())
                .arg(display->y())
                .arg(places[i].x())
                .arg(places[i].y());
    }
    return {};
}
