/*
 * Returns at once, adding the time asked for to a running total and logging it if a log was given.
 */
#pragma once

#include "CallLog.h"
#include "Sleeper.h"

// Logs "Sleep(ms)" instead of blocking.
class FakeSleeper : public Sleeper {
public:
    explicit FakeSleeper(CallLog* log = nullptr)
        : m_log(log)
    {
    }
    int total = 0;
    void Sleep(int milliseconds) override
    {
        total += milliseconds;
        if (m_log)
            m_log->add(QStringLiteral("Sleep(%1)").arg(milliseconds));
    }

private:
    CallLog* m_log;
};
