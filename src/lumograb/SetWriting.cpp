/*
 * Runs one set's work on another thread, at once or at finish(), depending on the mode. start()
 * and finish() come in pairs around m_pending, and whichever way the work ran, its exception comes
 * out of finish().
 */
#include "SetWriting.h"

#include <chrono>
#include <utility>

SetWriting::SetWriting(Mode mode)
    : m_mode(mode)
{
}

SetWriting::~SetWriting()
{
    try {
        finish();
    } catch (...) {
        // The failure that ended the run is the one reported.
    }
}

void SetWriting::start(std::function<void()> work)
{
    m_pending = true;
    switch (m_mode) {
    case Mode::Overlapped:
        m_running = std::async(std::launch::async, std::move(work));
        break;
    case Mode::AtOnce:
        try {
            work();
        } catch (...) {
            m_failure = std::current_exception();
        }
        break;
    case Mode::AtFinish:
        m_atFinish = std::move(work);
        break;
    }
}

bool SetWriting::ended() const
{
    if (!m_pending)
        return true;
    switch (m_mode) {
    case Mode::Overlapped:
        // A wait of zero seconds only polls, so the caller is not held up.
        return m_running.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    case Mode::AtOnce:
        return true;
    case Mode::AtFinish:
        // The work has not run yet, so finish() would still have to do it.
        break;
    }
    return false;
}

void SetWriting::finish()
{
    if (!m_pending)
        return;
    // Cleared before anything can throw, so that a failure is passed on once and the destructor's
    // finish() then returns at once.
    m_pending = false;
    switch (m_mode) {
    case Mode::Overlapped:
        m_running.get();
        break;
    case Mode::AtOnce:
        if (m_failure)
            std::rethrow_exception(std::exchange(m_failure, nullptr));
        break;
    case Mode::AtFinish:
        std::exchange(m_atFinish, nullptr)();
        break;
    }
}
