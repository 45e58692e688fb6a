#pragma once

#include <cstdint>

// Blocks the calling thread; injected so that tests never wait for real.
class Sleeper {
public:
    virtual ~Sleeper() = default;
    virtual void Sleep(int milliseconds) = 0;
    // The same to the microsecond, for waits that keep to a grid finer than a millisecond. A
    // sleeper that only knows milliseconds rounds up, so that no wait ends early.
    virtual void SleepUs(int64_t microseconds);
};

class ThreadSleeper : public Sleeper {
public:
    void Sleep(int milliseconds) override;
    void SleepUs(int64_t microseconds) override;
};
