#include "MemoryWatch.h"

#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>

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

} // namespace
