#pragma once

#include "CaptureComponents.h"
#include "ErrorReport.h"
#include "MainState.h"
#include "MainWindowControls.h"
#include "MainWindowServices.h"

#include <QWidget>
#include <memory>

class CaptureSettings;
class QAbstractButton;
class DisplayGrid;
class DisplayHealth;
class DisplayInspectors;
class QTimer;
class GrabControl;
class SaveImagesCommand;
class VideoDeviceSetup;

// The main window: the control column, the 2x2 display grid and the capture state. Creating it
// runs the startup (show, then the device set-up); closing it stops the timer and the device.
class frmMain : public QWidget {
    Q_OBJECT
public:
    explicit frmMain(const MainWindowServices& services, QWidget* parent = nullptr);
    ~frmMain() override;

    // The four state fields, for the handlers and for inspection.
    MainState& state() { return m_state; }
    const MainWindowControls& controls() const { return m_controls; }
    LumoDisplayEx* display(int index) const { return m_components.displays.at(static_cast<size_t>(index)); }
    // The health lines on the displays, refreshed by their own timer; null for a board that tells none.
    DisplayHealth* displayHealth() const { return m_health.get(); }
    // The displays' inspectors, opened from each display's context menu or by its key.
    DisplayInspectors* inspectors() const { return m_inspectors.get(); }

    void SetupVideoDevice();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool nativeEvent(const QByteArray& eventType, void* message, qintptr* result) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void createDisplays();
    void setFocusOrder();
    void createHandlers();
    void connectHandlers();
    void connectClick(QAbstractButton* button, std::function<void()> handler);
    void Form_Load();
    void Form_Unload();
    void Form_Resize();
    // The outer size is what the grid follows; the window manager tells it after the inner size
    // (its frame comes after the first showing, and changes on maximise): a layout again when
    // the outer size is not the one the grid was last laid out from.
    void followFrame();

    MainWindowServices m_services;
    ErrorReport m_report;
    MainState m_state;
    MainWindowControls m_controls;
    CaptureComponents m_components;
    std::unique_ptr<VideoDeviceSetup> m_setup;
    std::unique_ptr<CaptureSettings> m_settings;
    std::unique_ptr<GrabControl> m_grab;
    std::unique_ptr<DisplayGrid> m_grid;
    QSize m_laidOutFrom;
    std::unique_ptr<SaveImagesCommand> m_save;
    std::unique_ptr<DisplayHealth> m_health;
    // Not one of the window's controls: it only redraws the health lines.
    QTimer* m_healthTimer = nullptr;
    // Last, so that the inspectors go before anything they look at.
    std::unique_ptr<DisplayInspectors> m_inspectors;
};
