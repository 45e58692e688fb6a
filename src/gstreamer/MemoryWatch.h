#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <unistd.h>

// Watches the process's resident memory from a thread of its own and says once when it passes a
// bound: a source that keeps allocating (a decompression bomb, a file without end) is stopped
// before it takes the machine's memory, whatever element does the allocating.
class MemoryWatch {
public:
    static constexpr std::chrono::milliseconds kPeriod { 20 };

    // Calls exceeded(resident bytes) once, on the watch's thread, when the resident memory passes
    // limitBytes.
    MemoryWatch(int64_t limitBytes, std::function<void(int64_t)> exceeded);
    // Stops watching; no call comes after it returns.
    ~MemoryWatch();
    MemoryWatch(const MemoryWatch&) = delete;
    MemoryWatch& operator=(const MemoryWatch&) = delete;

    // The process's resident memory now, in bytes; 0 when it cannot be read.
    static int64_t residentBytes();

private:
    void run();

    int64_t m_limit;
    std::function<void(int64_t)> m_exceeded;
    // /proc/self/statm kept open, so that each look, 50 a second, is one read.
    int m_statm;
    int64_t m_pageSize = sysconf(_SC_PAGESIZE);
    std::mutex m_mutex;
    std::condition_variable m_stop;
    bool m_stopping = false;
    std::thread m_thread;
};
