/*
 * Wraps a QTimer whose state follows from two stored values, so the setters may be called in
 * either order.
 */
#include "Timer.h"

Timer::Timer(QObject* parent)
    : QObject(parent)
{
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &Timer::Tick);
}

void Timer::Enabled(bool enabled)
{
    m_enabled = enabled;
    apply();
}

void Timer::Interval(int milliseconds)
{
    m_interval = milliseconds < 0 ? 0 : milliseconds;
    apply();
}

// Setting an unchanged value also restarts a running period.
void Timer::apply()
{
    if (m_enabled && m_interval > 0)
        m_timer.start(m_interval); // restarts the period, as a changed interval does
    else
        m_timer.stop();
}
