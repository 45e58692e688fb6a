#include "MemoryWatch.h"

#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <vector>

namespace {

// Past its bound the watch says so once, with the memory it saw, and stops watching.
TEST(MemoryWatch, SaysOnceWhenTheProcessPassesItsBound)
{
    const int64_t resident = MemoryWatch::residentBytes();
    ASSERT_GT(resident, 0);
    std::mutex mutex;
    std::condition_variable said;
    int calls = 0;
    int64_t seen = 0;
    {
        MemoryWatch watch(resident / 2, [&](int64_t bytes) {
            std::lock_guard lock(mutex);
            ++calls;
            seen = bytes;
            said.notify_all();
        });
        std::unique_lock lock(mutex);
        said.wait(lock, [&] { return calls > 0; });
    }
    EXPECT_EQ(calls, 1);
    EXPECT_GT(seen, resident / 2);
}

// The watch reads the memory anew at every look: growth after it started is seen.
TEST(MemoryWatch, SeesMemoryTakenAfterItStarted)
{
    constexpr int64_t kMiB = int64_t { 1 } << 20;
    std::mutex mutex;
    std::condition_variable said;
    int64_t seen = 0;
    MemoryWatch watch(MemoryWatch::residentBytes() + 32 * kMiB, [&](int64_t bytes) {
        std::lock_guard lock(mutex);
        seen = bytes;
        said.notify_all();
    });
    std::vector<char> taken(static_cast<size_t>(96 * kMiB));
    for (size_t i = 0; i < taken.size(); i += 4096)
        taken[i] = 1;
    std::unique_lock lock(mutex);
    // Bounded, so that a watch that never sees it fails rather than hangs.
    ASSERT_TRUE(said.wait_for(lock, std::chrono::seconds(20), [&] { return seen > 0; }));
    EXPECT_GT(seen, 32 * kMiB);
}

} // namespace
