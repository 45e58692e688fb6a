#include "Stopwatch.h"

#include <QElapsedTimer>

Stopwatch::Stopwatch()
    : Stopwatch(&Stopwatch::monotonicNanoseconds)
{
}

Stopwatch::Stopwatch(Clock clock)
    : m_clock(std::move(clock))
{
}

void Stopwatch::Start()
{
    m_startNs = m_clock();
    m_started = true;
}

void Stopwatch::GetElapsedMs(double& milliseconds)
{
    milliseconds = m_started ? static_cast<double>(m_clock() - m_startNs) / 1e6 : 0.0;
}

int64_t Stopwatch::monotonicNanoseconds()
{
    // One timer for the process, started at first use, so every reading shares one origin.
    static const QElapsedTimer origin = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return origin.nsecsElapsed();
}
