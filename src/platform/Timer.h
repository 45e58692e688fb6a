#pragma once

#include <QObject>
#include <QTimer>

// A periodic timer with Enabled and Interval; unlike QTimer, interval 0 never ticks.
class Timer : public QObject {
    Q_OBJECT
public:
    explicit Timer(QObject* parent = nullptr);

    bool Enabled() const { return m_enabled; }
    void Enabled(bool enabled);
    int Interval() const { return m_interval; }
    void Interval(int milliseconds);

    // True while ticks are being delivered (enabled with a positive interval).
    bool isTicking() const { return m_timer.isActive(); }

Q_SIGNALS:
    void Tick();

private:
    void apply();

    QTimer m_timer;
    bool m_enabled = true;
    int m_interval = 0;
};
