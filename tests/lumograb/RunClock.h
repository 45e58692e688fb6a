#pragma once

#include "CallLog.h"
#include "FakeVideo.h"
#include "Sleeper.h"

#include <cstdint>
#include <functional>
#include <vector>

// The monotonic clock of a run under test and the sleeper that moves it on, so that nothing waits
// for real and a series' times can be checked to the microsecond: a sleep moves the time on by
// what sleepsFor makes of it (exactly what it asks unless a test says otherwise), a grab by what
// the test's video gives it. Millisecond sleeps are logged as "Sleep(ms)", as FakeSleeper logs them.
class RunClock : public Sleeper {
public:
    explicit RunClock(CallLog& log)
        : m_log(log)
    {
    }

    int64_t nowUs = 1'000'000;
    // How long a sleep asked for that many microseconds really takes.
    std::function<int64_t(int64_t askedUs)> sleepsFor = [](int64_t askedUs) { return askedUs; };
    std::vector<int64_t> sleepsUs;

    void Sleep(int milliseconds) override
    {
        m_log.add(QStringLiteral("Sleep(%1)").arg(milliseconds));
        nowUs += int64_t { milliseconds } * 1000;
    }
    void SleepUs(int64_t microseconds) override
    {
        sleepsUs.push_back(microseconds);
        nowUs += sleepsFor(microseconds);
    }

private:
    CallLog& m_log;
};

// A recording device whose grabs take time on the run's clock: grab n (from 1) takes grabUs(n),
// 30 ms unless a test says otherwise; the time each grab started is kept.
class ClockedVideo : public FakeVideo {
public:
    ClockedVideo(CallLog& log, RunClock& clock)
        : FakeVideo(log)
        , m_clock(clock)
    {
    }

    std::function<int64_t(int grab)> grabUs = [](int) { return int64_t { 30000 }; };
    std::vector<int64_t> grabStartsUs;

    void Grab() override
    {
        grabStartsUs.push_back(m_clock.nowUs);
        FakeVideo::Grab();
        m_clock.nowUs += grabUs(static_cast<int>(grabStartsUs.size()));
    }

private:
    RunClock& m_clock;
};
