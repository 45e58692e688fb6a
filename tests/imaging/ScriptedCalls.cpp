/*
 * Runs ahead of a file system call, records it, and returns 0 or the errno value to inject.
 */
#include "ScriptedCalls.h"

#include <algorithm>
#include <cerrno>
#include <csignal>

int ScriptedCalls::before(Call call, size_t& size)
{
    ++m_seen;
    if (killBefore != 0 && m_seen == killBefore)
        std::raise(SIGKILL);
    if (stopSet && call == stopBefore) {
        stopSet = false;
        std::raise(SIGSTOP);
    }
    made.push_back(call);
    if (noUnnamed && call == Call::CreateUnnamed)
        return EOPNOTSUPP;
    // This call is already in made, so failFrom 2 passes the first and fails the later ones.
    if (failSet && call == failing
        && static_cast<size_t>(std::count(made.begin(), made.end(), call)) >= failFrom)
        return error;
    if (call == Call::Write) {
        // Alternates from the first write: EINTR, then through, then EINTR again.
        if (interruptWrites && m_writes++ % 2 == 0)
            return EINTR;
        if (writeLimit != 0)
            size = std::min(size, writeLimit);
    }
    return 0;
}
