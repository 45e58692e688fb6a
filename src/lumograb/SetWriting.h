#pragma once

#include <exception>
#include <functional>
#include <future>

// The writing of a series' sets beside its grabbing: one set's work (its files, the folder's sync,
// its sidecar line) runs while the next set is grabbed, and is finished, waited for and its
// failure passed on, before anything of the next set is recorded. One set's work at a time; work
// once started always runs to its end, also when the run ends early.
class SetWriting {
public:
    enum class Mode {
        // On a thread of its own, beside the grab.
        Overlapped,
        // In the caller's thread, at once, its failure kept for finish(): nothing overlaps.
        AtOnce,
        // In the caller's thread, at finish(): the order of an overlapped series without a
        // thread, so that a test sees the next grab come before the set's files.
        AtFinish,
    };

    explicit SetWriting(Mode mode);
    // Waits for the work under way; a failure then goes unreported, the run's own being the one
    // to tell.
    ~SetWriting();
    SetWriting(const SetWriting&) = delete;
    SetWriting& operator=(const SetWriting&) = delete;

    // Starts the work; any earlier work must have been finished.
    void start(std::function<void()> work);
    // Whether work was started and not yet finished.
    bool pending() const { return m_pending; }
    // Whether finish() would not wait: nothing pending, or the work has ended.
    bool ended() const;
    // Waits for the work under way and throws what it threw; nothing when none is pending.
    void finish();

private:
    Mode m_mode;
    bool m_pending = false;
    std::function<void()> m_atFinish;
    std::exception_ptr m_failure;
    std::future<void> m_running;
};
