#pragma once

// Blocks the calling thread; injected so that tests never wait for real.
class Sleeper {
public:
    virtual ~Sleeper() = default;
    virtual void Sleep(int milliseconds) = 0;
};

class ThreadSleeper : public Sleeper {
public:
    void Sleep(int milliseconds) override;
};
