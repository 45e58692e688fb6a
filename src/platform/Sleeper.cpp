/*
 * Sleeps for a given time, with zero and negative times returning at once.
 */
#include "Sleeper.h"

#include <QThread>
#include <algorithm>
#include <chrono>
#include <limits>
#include <thread>

void Sleeper::SleepUs(int64_t microseconds)
{
    if (microseconds <= 0)
        return;
    // 1 µs gives 1 ms and 1001 µs gives 2 ms.
    const int64_t milliseconds = (microseconds + 999) / 1000;
    Sleep(static_cast<int>(std::min<int64_t>(milliseconds, std::numeric_limits<int>::max())));
}

void ThreadSleeper::Sleep(int milliseconds)
{
    // A negative value cast to unsigned long would become an enormous wait.
    if (milliseconds > 0)
        QThread::msleep(static_cast<unsigned long>(milliseconds));
}

void ThreadSleeper::SleepUs(int64_t microseconds)
{
    if (microseconds > 0)
        std::this_thread::sleep_for(std::chrono::microseconds(microseconds));
}
