#include "MemoryWatch.h"

#include <cstdio>
#include <unistd.h>

MemoryWatch::MemoryWatch(int64_t limitBytes, std::function<void(int64_t)> exceeded)
    : m_limit(limitBytes)
    , m_exceeded(std::move(exceeded))
    , m_thread([this] { run(); })
{
}

MemoryWatch::~MemoryWatch()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_stop.notify_all();
    m_thread.join();
}

int64_t MemoryWatch::residentBytes()
{
    FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm)
        return 0;
    long long size = 0;
    long long resident = 0;
    const bool read = std::fscanf(statm, "%lld %lld", &size, &resident) == 2;
    std::fclose(statm);
    return read ? resident * sysconf(_SC_PAGESIZE) : 0;
}

void MemoryWatch::run()
{
    std::unique_lock lock(m_mutex);
    while (!m_stop.wait_for(lock, kPeriod, [this] { return m_stopping; })) {
        const int64_t resident = residentBytes();
        if (resident > m_limit) {
            m_exceeded(resident);
            return;
        }
    }
}
