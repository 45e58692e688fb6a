/*
 * A stopwatch that measures nothing: each call is logged, then throws if its operation is set to
 * fail, and otherwise the preset time is handed back.
 */
#pragma once

#include "CallLog.h"
#include "FailureSet.h"
#include "LumoPerformanceCounter.h"

// A recording stopwatch that reports the elapsed time it is given.
class FakeCounter : public LumoPerformanceCounter {
public:
    explicit FakeCounter(CallLog& log)
        : m_log(log)
    {
    }

    double elapsedMs = 0.0;
    FailureSet failures;

    void Start() override
    {
        m_log.add(QStringLiteral("LumoPerformanceCounter1.Start"));
        failures.check(QStringLiteral("Start"));
    }
    void GetElapsedMs(double& milliseconds) override
    {
        m_log.add(QStringLiteral("LumoPerformanceCounter1.GetElapsedMs"));
        // A throw here leaves the caller's variable untouched, with the call already logged.
        failures.check(QStringLiteral("GetElapsedMs"));
        milliseconds = elapsedMs;
    }

private:
    CallLog& m_log;
};
