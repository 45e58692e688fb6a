/*
 * Compares the process's resident memory with a limit every kPeriod on its own thread, which ends
 * after its one call of exceeded. The wait between looks is on a condition variable, so the
 * destructor can cut it short. A failed read counts as 0 bytes and the watch goes on.
 */
#include "MemoryWatch.h"

#include <algorithm>
#include <charconv>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The second field of statm, in pages, from one read at its start; -1 when it cannot be read.
int64_t residentPages(int statm)
{
    char text[128];
    const ssize_t got = statm < 0 ? -1 : pread(statm, text, sizeof text, 0);
    if (got <= 0)
        return -1;
    const char* end = text + got;
    const char* at = std::find(static_cast<const char*>(text), end, ' ');
    int64_t pages = -1;
    // from_chars skips no blanks, so parsing starts just after the first space: "5000 1200 300"
    // gives 1200.
    if (at == end || std::from_chars(at + 1, end, pages).ec != std::errc())
        return -1;
    return pages;
}

} // namespace

MemoryWatch::MemoryWatch(int64_t limitBytes, std::function<void(int64_t)> exceeded)
    : m_limit(limitBytes)
    , m_exceeded(std::move(exceeded))
    , m_statm(open("/proc/self/statm", O_RDONLY | O_CLOEXEC))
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
    if (m_statm >= 0)
        close(m_statm);
}

int64_t MemoryWatch::residentBytes()
{
    const int statm = open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    const int64_t pages = residentPages(statm);
    if (statm >= 0)
        close(statm);
    return pages < 0 ? 0 : pages * sysconf(_SC_PAGESIZE);
}

void MemoryWatch::run()
{
    std::unique_lock lock(m_mutex);
    while (!m_stop.wait_for(lock, kPeriod, [this] { return m_stopping; })) {
        const int64_t pages = residentPages(m_statm);
        const int64_t resident = pages < 0 ? 0 : pages * m_pageSize;
        if (resident > m_limit) {
            // Runs with m_mutex held, so the destructor waits until it returns; the callback must
            // not destroy the watch, which would then wait for itself.
            m_exceeded(resident);
            return;
        }
    }
}
