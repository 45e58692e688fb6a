#pragma once

#include <QObject>
#include <QPoint>
#include <optional>

class DisplayWidget;

// Marks a region on a display with the left button while an inspector looks at it: a drag
// outlines the pixels from the press to the pointer, a click removes the region. It watches the
// display's viewport without taking any event, so the pixel readout, the A-scope row and the
// scroll bars see every press and move as before.
class RegionDrag : public QObject {
    Q_OBJECT

public:
    explicit RegionDrag(DisplayWidget& display);
    ~RegionDrag() override;

    // Watching starts; stopping also removes the region from the display.
    void start();
    void stop();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The region from the press to this viewport point; a click removes it only when released.
    void dragTo(QPoint viewportPoint, bool released);

    DisplayWidget& m_display;
    std::optional<QPoint> m_press;
    bool m_watching = false;
};
