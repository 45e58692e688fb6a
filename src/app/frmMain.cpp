/*
 * Builds the main window, places its four displays, and routes control signals and window events
 * to handler objects that do the work. The handlers share m_state, the controls and the
 * components, so a device opened by the set-up is seen by grabbing, settings and unloading alike.
 * Control signals pass through m_report's guard on their way to a handler. Size, frame and state
 * changes all end in Form_Resize, which lays the grid out from the outer window size.
 */
#include "frmMain.h"

#include "CaptureSettings.h"
#include "ClassicKeys.h"
#include "ControlInventory.h"
#include "DeviceSetupTexts.h"
#include "DisplayGrid.h"
#include "DisplayHealth.h"
#include "DisplayInspectors.h"
#include "DropDownList.h"
#include "GrabControl.h"
#include "IgnoreFailure.h"
#include "LumoDisplayEx.h"
#include "LumoVideo.h"
#include "SaveImagesCommand.h"
#include "ScrollSlider.h"
#include "Timer.h"
#include "VideoDeviceSetup.h"
#include "WindowFrameEvents.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>

// The order of the calls matters. The displays must exist and be named before the focus order
// looks them up, the handlers take the filled components, and the connections take pointers to
// finished handlers. Form_Load comes last because it shows the window and runs the set-up, which
// use all of them.
frmMain::frmMain(const MainWindowServices& services, QWidget* parent)
    : QWidget(parent)
    , m_services(services)
    , m_report(*services.messageBox, DeviceSetupTexts::applicationTitle())
{
    const ScreenMetrics metrics = m_services.metrics;
    setWindowTitle(ControlInventory::windowCaption());
    resize(twipsToPixels(ControlInventory::kClientWidthTwips, metrics.twipsPerPixelX),
        twipsToPixels(ControlInventory::kClientHeightTwips, metrics.twipsPerPixelY));
    m_controls = MainWindowControls::build(*this, metrics);
    createDisplays();
    setFocusOrder();
    createHandlers();
    connectHandlers();
    m_report.run([this] { Form_Load(); });
}

// The search is recursive, so it also reaches controls nested in others and the health timer,
// which is a child of the window.
frmMain::~frmMain()
{
    // The handlers are destroyed before the child controls; silenced controls cannot reach them.
    for (QObject* child : findChildren<QObject*>())
        child->blockSignals(true);
}

void frmMain::createDisplays()
{
    // Filled before createHandlers passes m_components on to the handlers.
    m_components.video = m_services.video;
    m_components.images = m_services.images;
    m_components.counter = m_services.counter;
    const auto& places = ControlInventory::displayPlaces();
    for (int i = 0; i < 4; ++i) {
        LumoDisplayEx* display = m_services.createDisplay(i, this);
        m_components.displays[static_cast<size_t>(i)] = display;
        QWidget* widget = display->widget();
        widget->setObjectName(ControlInventory::displayName(i));
        // A display that refuses focus would be skipped by the Tab key. Qt::TabFocus lets Tab
        // reach it while a mouse click leaves the focus where it is.
        if (widget->focusPolicy() == Qt::NoFocus)
            widget->setFocusPolicy(Qt::TabFocus);
        const auto& place = places[static_cast<size_t>(i)];
        // Each edge is set on its own, so a display that refuses one still gets the others.
        ignoreFailure([&] { display->Left(place.left); });
        ignoreFailure([&] { display->Top(place.top); });
        ignoreFailure([&] { display->Width(place.width); });
        ignoreFailure([&] { display->Height(place.height); });
    }
}

void frmMain::setFocusOrder()
{
    // Links each widget found to the one found before it. A name without a widget is skipped and
    // the chain closes over the gap: A, missing, C gives A then C.
    QWidget* previous = nullptr;
    for (const QString& name : ControlInventory::focusOrder()) {
        auto* widget = findChild<QWidget*>(name);
        if (previous && widget)
            QWidget::setTabOrder(previous, widget);
        if (widget)
            previous = widget;
    }
}

void frmMain::createHandlers()
{
    const CaptureControls& capture = m_controls.captureControls();
    m_setup = std::make_unique<VideoDeviceSetup>(
        m_state, capture, m_components, *m_services.chooser, *m_services.messageBox, *m_services.sleeper);
    m_settings = std::make_unique<CaptureSettings>(m_state, capture, m_components);
    // The grab handler gets the set-up as a callback, so it can start a new run without knowing
    // the set-up class.
    m_grab = std::make_unique<GrabControl>(
        m_state, capture, m_components, *m_services.messageBox, [this] { SetupVideoDevice(); });
    m_grid = std::make_unique<DisplayGrid>(m_components.displays, *m_components.images[0],
        *m_controls.cmdDispMinus, *m_controls.cmdDispPlus, m_services.metrics);
    m_save = std::make_unique<SaveImagesCommand>(
        *m_services.saveDialog, *m_services.fileAccess, m_components.images, *m_services.messageBox);
    // Without a health source both m_health and m_healthTimer stay null, which connectHandlers and
    // Form_Unload test for.
    if (m_services.channelHealth) {
        m_health = std::make_unique<DisplayHealth>(
            m_components.displays, m_components.images, m_services.channelHealth, m_services.monotonicUs);
        m_healthTimer = new QTimer(this);
        m_healthTimer->setInterval(DisplayHealth::kRefreshMs);
    }
    // The inspectors' level marker is the level the slider holds, which is the one sent to the board.
    const ScrollSlider* level = m_controls.sldBinLevel;
    // The slider is read at each call, so the marker follows later moves of the slider.
    m_inspectors = std::make_unique<DisplayInspectors>(
        m_components.displays, [level] { return level->Value(); }, m_report, *this);
}

void frmMain::connectClick(QAbstractButton* button, std::function<void()> handler)
{
    // With the window as context object, Qt drops the connection when the window is destroyed.
    connect(button, &QAbstractButton::clicked, this, m_report.guarded(std::move(handler)));
}

void frmMain::connectHandlers()
{
    const MainWindowControls& c = m_controls;
    CaptureSettings* settings = m_settings.get();
    // The lambdas here and below keep raw pointers to objects held by the window's unique_ptr
    // members, so a handler must not be replaced once it is connected.
    connect(c.cboChannel, &DropDownList::Click, this,
        m_report.guarded([settings] { settings->cboChannel_Click(); }));
    connect(c.cboTrigger, &DropDownList::Click, this,
        m_report.guarded([settings] { settings->cboTrigger_Click(); }));
    connect(c.cboImageType, &DropDownList::Click, this,
        m_report.guarded([settings] { settings->cboImageType_Click(); }));
    connect(c.sldBinLevel, &ScrollSlider::Scroll, this,
        m_report.guarded([settings] { settings->sldBinLevel_Scroll(); }));
    connect(c.sldExposure, &ScrollSlider::Scroll, this,
        m_report.guarded([settings] { settings->sldExposure_Scroll(); }));
    connect(c.sldOffset, &ScrollSlider::Scroll, this,
        m_report.guarded([settings] { settings->sldOffset_Scroll(); }));

    GrabControl* grab = m_grab.get();
    connectClick(c.cmdGrab, [grab] { grab->cmdGrab_Click(); });
    connectClick(c.cmdFreerun, [grab] { grab->cmdFreerun_Click(); });
    connectClick(c.cmdResetVideoConfFile, [grab] { grab->cmdResetVideoConfFile_Click(); });
    connect(c.Timer1, &Timer::Tick, this, m_report.guarded([grab] { grab->Timer1_Tick(); }));

    DisplayGrid* grid = m_grid.get();
    connectClick(c.cmdDispMinus, [grid] { grid->cmdDispMinus_Click(); });
    connectClick(c.cmdDispPlus, [grid] { grid->cmdDispPlus_Click(); });
    connectClick(c.cmdDisp1, [grid] { grid->cmdDisp1_Click(); });
    connectClick(c.cmdDispFull, [grid] { grid->cmdDispFull_Click(); });
    QCheckBox* check = c.chkAScope;
    // Qt emits clicked after the box has toggled, so the state read here is the new one.
    connectClick(check, [grid, check] { grid->chkAScope_Click(check->checkState()); });

    SaveImagesCommand* save = m_save.get();
    connectClick(c.cmdSaveImage, [save] { save->cmdSaveImage_Click(); });

    if (DisplayHealth* health = m_health.get()) {
        connect(m_healthTimer, &QTimer::timeout, this, m_report.guarded([health] { health->refresh(); }));
        // Started only once its timeout is connected.
        m_healthTimer->start();
    }
}

void frmMain::SetupVideoDevice() { m_setup->SetupVideoDevice(); }

void frmMain::Form_Load()
{
    // The device counts as closed and both grab buttons are off before the window appears; a
    // successful set-up turns them on again.
    ignoreFailure([this] { m_state.blnVideoOpen = false; });
    ignoreFailure([this] { m_controls.cmdGrab->setEnabled(false); });
    ignoreFailure([this] { m_controls.cmdFreerun->setEnabled(false); });
    // Showing sends the first size notification, so the grid is laid out before the chooser.
    ignoreFailure([this] { show(); });
    ignoreFailure([this] { SetupVideoDevice(); });
}

void frmMain::Form_Unload()
{
    // Both timers stop before the device is closed, so no later tick works on a closed board.
    m_controls.Timer1->Enabled(false);
    if (m_healthTimer)
        m_healthTimer->stop();
    if (m_state.blnVideoOpen)
        m_services.video->Close();
}

void frmMain::Form_Resize()
{
    // Size events can arrive before createHandlers has made the grid; the showing in Form_Load
    // then does the first layout.
    if (!m_grid)
        return;
    const QRect outer = frameGeometry();
    // Noted before the layout runs, so followFrame does not ask again for a size already being
    // handled, even if the layout fails.
    m_laidOutFrom = outer.size();
    const ScreenMetrics metrics = m_services.metrics;
    m_report.run([&] {
        m_grid->layout(pixelsToTwips(outer.width(), metrics.twipsPerPixelX),
            pixelsToTwips(outer.height(), metrics.twipsPerPixelY), isMinimized());
    });
}

void frmMain::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    Form_Resize();
}

void frmMain::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

void frmMain::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    // A plain move keeps the outer size and so causes no new layout; this catches a frame that has
    // changed along with the position.
    followFrame();
}

bool frmMain::nativeEvent(const QByteArray& eventType, void* message, qintptr* result)
{
    // Queued, so the size is compared after this native message has been dealt with, when Qt can
    // have taken in the new frame. The message itself still goes on to QWidget.
    if (WindowFrameEvents::frameChanged(eventType, message))
        QMetaObject::invokeMethod(this, &frmMain::followFrame, Qt::QueuedConnection);
    return QWidget::nativeEvent(eventType, message, result);
}

void frmMain::followFrame()
{
    // If the grid was laid out from 800x600 and the frame makes the window 816x639, the sizes
    // differ and the grid is laid out again; a second notice at 816x639 does nothing.
    if (isVisible() && frameGeometry().size() != m_laidOutFrom)
        Form_Resize();
}

void frmMain::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Minimising or restoring need not bring a resize event, and the layout depends on
    // isMinimized().
    if (event->type() == QEvent::WindowStateChange)
        Form_Resize();
}

void frmMain::keyPressEvent(QKeyEvent* event)
{
    // Reaches the window only when the focused control left the key unused.
    if (ClassicKeys::enterPressesFocusedButton(*this, *event)) {
        // Accepting the key keeps Qt from passing it on to a parent widget.
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void frmMain::closeEvent(QCloseEvent* event)
{
    m_report.run([this] { Form_Unload(); });
    // The unload is never refused.
    event->accept();
}
