/*
 * Keeps recent frames and the state of each channel behind one mutex, and lets a reader sleep
 * until a condition on them holds. Calls such as push, endOfStream and fail alter a channel and go
 * through changed, which wakes the reader if its condition now holds. Once armRecovery has run, an
 * error sets a retry time; dueForRebuild names a channel that is due, beginRebuild clears it for
 * the attempt, and the next frame ends the recovery.
 */
#include "FrameStore.h"

#include <algorithm>

FrameStore::FrameStore(int channels)
    : m_channels(static_cast<size_t>(channels))
{
}

// Releases the caller's lock, so callers must not touch shared state afterwards. The waiter's
// condition is tested while the lock is still held, so a change that does not fulfil it wakes
// nobody.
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
    // The interval is an average that leans 3 to 1 on the old value: 40000 followed by a gap of
    // 44000 gives (120000 + 44000) / 4 = 41000.
    const int64_t at = frame->captureTimeUs;
    // A gap across a loss is no interval of the source.
    if (c.sinceStart > 0 && c.newestUs > 0 && at > c.newestUs)
        c.intervalUs = c.intervalUs == 0 ? at - c.newestUs : (3 * c.intervalUs + at - c.newestUs) / 4;
    c.newestUs = std::max(c.newestUs, at);
    c.recent.push_back({ std::move(frame), m_nextSequence++ });
    ++c.sinceStart;
    ++c.received;
    // Only a frame that comes after beginRebuild has cleared the failure ends the recovery; a late
    // one from before leaves the retry in place.
    if (c.reopening && c.failure == Failure::None) {
        c.reopening = false;
        c.attemptAtUs = 0;
        c.backoffUs = kFirstRetryUs;
        c.cause.clear();
    }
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
    // With the count at 0, push does not take the gap across the restart for an interval.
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
    // A channel number out of range files the failure under the whole pipeline, which stops
    // dueForRebuild from naming any channel.
    record(known ? m_channels[static_cast<size_t>(channel)] : m_pipeline, failure, message);
    changed(lock);
}

int64_t FrameStore::nowUs()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void FrameStore::record(Channel& c, Failure failure, const QString& message)
{
    // The first failure says what went wrong; what follows is mostly its consequence.
    if (c.failure != Failure::None)
        return;
    c.failure = failure;
    c.message = message;
    // Only errors are retried: a refused element, the memory bound or a format that cannot be
    // converted would fail the same way again.
    if (!c.recoverable || failure != Failure::Error) {
        c.reopening = false;
        return;
    }
    // The cause stays that of the first error while later attempts fail with messages of their
    // own.
    if (!c.reopening)
        c.cause = message;
    c.reopening = true;
    c.attemptAtUs = 0;
    if (c.backoffUs == 0)
        c.backoffUs = kFirstRetryUs;
    // The wait doubles after each failure up to kLastRetryUs: after a wait of 1000000 us the next
    // is 2000000, if the cap allows.
    c.retryAtUs = nowUs() + c.backoffUs;
    c.backoffUs = std::min(2 * c.backoffUs, kLastRetryUs);
}

void FrameStore::armRecovery()
{
    std::unique_lock lock(m_mutex);
    for (Channel& c : m_channels) {
        c.recoverable = true;
        c.backoffUs = kFirstRetryUs;
        // An error from before arming has no retry time. Clearing it first is needed, because
        // record ignores a channel that has already failed.
        if (c.failure == Failure::Error) {
            c.failure = Failure::None;
            record(c, Failure::Error, c.message);
        }
    }
    changed(lock);
}

// nowUs must come from the same clock as FrameStore::nowUs, which sets the retry times. The lowest
// due channel is returned, and again on later calls until beginRebuild is called for it.
int FrameStore::dueForRebuild(int64_t nowUs, int64_t startTimeoutUs)
{
    std::unique_lock lock(m_mutex);
    if (m_pipeline.failure != Failure::None)
        return -1;
    int due = -1;
    for (size_t channel = 0; channel < m_channels.size(); ++channel) {
        Channel& c = m_channels[channel];
        if (!c.reopening)
            continue;
        if (c.failure == Failure::None && c.attemptAtUs > 0 && c.recent.empty()
            && nowUs - c.attemptAtUs > startTimeoutUs) {
            record(c, Failure::Error,
                QStringLiteral("no frame within %1 ms of opening it again").arg(startTimeoutUs / 1000));
            // The new error has just set a later retry time, so this channel is not due in this
            // round.
            continue;
        }
        if (due < 0 && c.failure == Failure::Error && c.retryAtUs > 0 && c.retryAtUs <= nowUs)
            due = static_cast<int>(channel);
    }
    changed(lock);
    return due;
}

void FrameStore::beginRebuild(int channel, int64_t nowUs)
{
    std::unique_lock lock(m_mutex);
    if (channel < 0 || static_cast<size_t>(channel) >= m_channels.size())
        return;
    Channel& c = m_channels[static_cast<size_t>(channel)];
    // reopening, backoffUs and cause are left alone, so another failure waits longer and still
    // shows the first cause.
    c.recent.clear();
    c.ended = false;
    c.still = false;
    c.sinceStart = 0;
    c.failure = Failure::None;
    c.message.clear();
    c.retryAtUs = 0;
    c.attemptAtUs = nowUs;
    c.inputProblem.clear();
    c.step.clear();
    changed(lock);
}

void FrameStore::inputReport(int channel, const QString& problem)
{
    std::lock_guard lock(m_mutex);
    if (channel >= 0 && static_cast<size_t>(channel) < m_channels.size())
        m_channels[static_cast<size_t>(channel)].inputProblem = problem;
}

void FrameStore::sourceSays(int channel, const QString& step)
{
    std::lock_guard lock(m_mutex);
    if (channel >= 0 && static_cast<size_t>(channel) < m_channels.size())
        m_channels[static_cast<size_t>(channel)].step = step;
}

void FrameStore::taken(int channel, uint64_t sequence)
{
    std::lock_guard lock(m_mutex);
    if (channel < 0 || static_cast<size_t>(channel) >= m_channels.size())
        return;
    Channel& c = m_channels[static_cast<size_t>(channel)];
    // A still image's one frame handed out again is no new frame taken.
    if (sequence > c.lastTaken) {
        // Sequences 3, 3, 7 count as two frames taken.
        ++c.taken;
        c.lastTaken = sequence;
    }
}

void FrameStore::read(int channel, const Read& read)
{
    std::lock_guard lock(m_mutex);
    // The callback runs under the mutex, so it must not call back into the store, which would
    // deadlock.
    if (channel >= 0 && static_cast<size_t>(channel) < m_channels.size())
        read(m_channels[static_cast<size_t>(channel)], m_pipeline);
}

bool FrameStore::wait(std::chrono::steady_clock::time_point deadline, const Ready& ready)
{
    std::unique_lock lock(m_mutex);
    // There is room for one condition, so one thread may wait at a time. Other threads run ready
    // through changed, always under the mutex, and it must not call the store.
    m_waiting = &ready;
    const bool held = m_changed.wait_until(lock, deadline, [&] { return ready(m_channels, m_pipeline); });
    // Cleared before the lock is released, because ready belongs to the caller and may be gone
    // after the return.
    m_waiting = nullptr;
    return held;
}
