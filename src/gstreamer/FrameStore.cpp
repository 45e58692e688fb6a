#include "FrameStore.h"

FrameStore::FrameStore(int channels)
    : m_channels(static_cast<size_t>(channels))
{
}

void FrameStore::changed(std::unique_lock<std::mutex>& lock)
{
    const bool wake = m_waiting && (*m_waiting)(m_channels, m_pipeline);
    lock.unlock();
    if (wake)
        m_changed.notify_all();
}

void FrameStore::push(int channel, std::shared_ptr<const ImageFrame> frame)
{
    std::unique_lock lock(m_mutex);
    if (channel < 0 || static_cast<size_t>(channel) >= m_channels.size())
        return;
    Channel& c = m_channels[static_cast<size_t>(channel)];
    c.recent.push_back({ std::move(frame), m_nextSequence++ });
    ++c.sinceStart;
    if (c.recent.size() > kKept)
        c.recent.pop_front();
    changed(lock);
}

void FrameStore::endOfStream(int channel)
{
    std::unique_lock lock(m_mutex);
    if (channel >= 0 && static_cast<size_t>(channel) < m_channels.size())
        m_channels[static_cast<size_t>(channel)].ended = true;
    changed(lock);
}

void FrameStore::restarted(int channel)
{
    std::lock_guard lock(m_mutex);
    if (channel >= 0 && static_cast<size_t>(channel) < m_channels.size())
        m_channels[static_cast<size_t>(channel)].sinceStart = 0;
}

void FrameStore::holdStill(int channel)
{
    std::unique_lock lock(m_mutex);
    if (channel >= 0 && static_cast<size_t>(channel) < m_channels.size())
        m_channels[static_cast<size_t>(channel)].still = true;
    changed(lock);
}

uint64_t FrameStore::framesSinceStart(int channel)
{
    std::lock_guard lock(m_mutex);
    return channel >= 0 && static_cast<size_t>(channel) < m_channels.size()
        ? m_channels[static_cast<size_t>(channel)].sinceStart
        : 0;
}

void FrameStore::fail(int channel, Failure failure, const QString& message)
{
    std::unique_lock lock(m_mutex);
    const bool known = channel >= 0 && static_cast<size_t>(channel) < m_channels.size();
    Channel& c = known ? m_channels[static_cast<size_t>(channel)] : m_pipeline;
    // The first failure says what went wrong; what follows is mostly its consequence.
    if (c.failure == Failure::None) {
        c.failure = failure;
        c.message = message;
    }
    changed(lock);
}

bool FrameStore::wait(std::chrono::steady_clock::time_point deadline, const Ready& ready)
{
    std::unique_lock lock(m_mutex);
    m_waiting = &ready;
    const bool held = m_changed.wait_until(lock, deadline, [&] { return ready(m_channels, m_pipeline); });
    m_waiting = nullptr;
    return held;
}
