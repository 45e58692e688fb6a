#include "SetWriting.h"

#include <atomic>
#include <future>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

namespace {

class SetWritingModes : public ::testing::TestWithParam<SetWriting::Mode> { };

// In every mode a set's work has run once when finish() returns, which throws its failure once;
// work still pending when the run ends is run to its end all the same. Catches a set lost at the
// end of a series, a failure swallowed or thrown again at the next set.
TEST_P(SetWritingModes, RunsEachWorkOnceAndPassesItsFailureOnOnce)
{
    std::atomic<int> runs { 0 };
    {
        SetWriting writing(GetParam());
        EXPECT_FALSE(writing.pending());
        EXPECT_TRUE(writing.ended());
        writing.start([&runs] {
            ++runs;
            throw std::runtime_error("disk full");
        });
        EXPECT_TRUE(writing.pending());
        EXPECT_THROW(writing.finish(), std::runtime_error);
        EXPECT_FALSE(writing.pending());
        EXPECT_NO_THROW(writing.finish());
        EXPECT_EQ(runs, 1);
        writing.start([&runs] { ++runs; });
    }
    EXPECT_EQ(runs, 2) << "the work pending at the end was not run";
}

INSTANTIATE_TEST_SUITE_P(Modes, SetWritingModes,
    ::testing::Values(SetWriting::Mode::Overlapped, SetWriting::Mode::AtOnce, SetWriting::Mode::AtFinish),
    [](const auto& row) {
        switch (row.param) {
        case SetWriting::Mode::Overlapped:
            return std::string("Overlapped");
        case SetWriting::Mode::AtOnce:
            return std::string("AtOnce");
        case SetWriting::Mode::AtFinish:
            break;
        }
        return std::string("AtFinish");
    });

// Overlapped work runs beside the caller: start() returns while the work waits for the caller,
// and finish() waits for it. Catches work run in the caller's thread, which would never return.
TEST(SetWriting, OverlappedWorkRunsBesideTheCaller)
{
    std::promise<void> go;
    std::shared_future<void> gate = go.get_future().share();
    bool done = false;
    SetWriting writing(SetWriting::Mode::Overlapped);
    writing.start([gate, &done] {
        gate.wait();
        done = true;
    });
    EXPECT_FALSE(writing.ended());
    go.set_value();
    writing.finish();
    EXPECT_TRUE(done);
    EXPECT_TRUE(writing.ended());
}

} // namespace
