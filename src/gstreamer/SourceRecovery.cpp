/*
 * Runs one background thread that polls the store and calls the two functions it was given, with
 * m_mutex released, so the destructor can always set the stop flag and then waits only for the
 * call under way.
 */
#include "SourceRecovery.h"

SourceRecovery::SourceRecovery(std::shared_ptr<FrameStore> store, int64_t startTimeoutUs,
    std::function<void(int)> rebuild, std::function<void()> watch)
    : m_store(std::move(store))
    , m_startTimeoutUs(startTimeoutUs)
    , m_rebuild(std::move(rebuild))
    , m_watch(std::move(watch))
    , m_thread([this] { run(); })
{
}

SourceRecovery::~SourceRecovery()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_stop.notify_all();
    m_thread.join();
}

void SourceRecovery::run()
{
    std::unique_lock lock(m_mutex);
    int periods = 0;
    while (!m_stopping) {
        lock.unlock();
        // True on passes 0, 20, 40 and so on: at once, then about each second while nothing is
        // due.
        if (periods++ % kWatchEvery == 0)
            m_watch();
        const int due = m_store->dueForRebuild(FrameStore::nowUs(), m_startTimeoutUs);
        // No exception may end the thread, and so the program: a rebuild without memory is
        // tried again at the next pause.
        if (due >= 0) {
            try {
                m_rebuild(due);
            } catch (const std::bad_alloc&) {
                m_store->fail(
                    due, FrameStore::Failure::Error, QStringLiteral("no memory left to open it again"));
            }
        }
        lock.lock();
        // After a rebuild there is no pause, so the next channel due follows directly.
        if (due < 0)
            m_stop.wait_for(lock, kPeriod, [this] { return m_stopping; });
    }
}
