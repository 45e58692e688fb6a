#include "HealthText.h"
#include "FrameRate.h"

#include <gtest/gtest.h>

using State = ChannelHealth::State;

// The rounding and the unit changes at their edges, and the values that have no figure.
TEST(HealthText, FormatsEachPart)
{
    const struct {
        std::optional<double> perSecond;
        const char* text = nullptr;
    } rates[] = {
        { std::nullopt, "- fps" },
        { 0.0, "0.0 fps" },
        { 29.97, "30.0 fps" },
        { 29.94, "29.9 fps" },
        { 12.5, "12.5 fps" },
        { 1234.0, "1234.0 fps" },
        { -1.0, "- fps" },
        { std::numeric_limits<double>::infinity(), "- fps" },
    };
    for (const auto& r : rates)
        EXPECT_EQ(HealthText::framesPerSecond(r.perSecond).toStdString(), r.text);

    const struct {
        std::optional<int64_t> ageUs;
        const char* text = nullptr;
    } ages[] = {
        { std::nullopt, "no frame" },
        { -5'000, "0 ms" },
        { 0, "0 ms" },
        { 40'999, "40 ms" },
        { 999'999, "999 ms" },
        { 1'000'000, "1.0 s" },
        { 1'549'000, "1.5 s" },
        { 59'999'999, "59.9 s" },
        { 60'000'000, "60 s" },
        { 3'600'000'000, "3600 s" },
    };
    for (const auto& a : ages)
        EXPECT_EQ(HealthText::age(a.ageUs).toStdString(), a.text);

    EXPECT_EQ(HealthText::failed(0).toStdString(), "0 failed");
    EXPECT_EQ(HealthText::failed(18446744073709551615ull).toStdString(), "18446744073709551615 failed");
}

TEST(HealthText, OneLineInTheStatesOwnWords)
{
    EXPECT_EQ(
        HealthText::line(State::Live, 29.9, 40'000, 0).toStdString(), "live | 29.9 fps | 40 ms | 0 failed");
    EXPECT_EQ(HealthText::line(State::NoSignal, 25.0, 2'500'000, 3).toStdString(),
        "no signal | 25.0 fps | 2.5 s | 3 failed");
    EXPECT_EQ(HealthText::line(State::None, std::nullopt, std::nullopt, 0).toStdString(),
        "none | - fps | no frame | 0 failed");
}

// Readings four times a second: the rate over the last second, a count that went down (a new
// Open) starting afresh, and readings that do not move the time on left out.
TEST(FrameRate, CountsPerSecondOverTheLastReadings)
{
    FrameRate rate;
    EXPECT_FALSE(rate.perSecond());
    rate.add(1'000'000, 10);
    EXPECT_FALSE(rate.perSecond()) << "one reading is no rate";
    rate.add(1'250'000, 17);
    ASSERT_TRUE(rate.perSecond());
    EXPECT_DOUBLE_EQ(*rate.perSecond(), 28.0);
    rate.add(1'250'000, 99);
    EXPECT_DOUBLE_EQ(*rate.perSecond(), 28.0) << "a reading at the same time";

    // 30 per second for a second, then none: the old readings leave the window one by one.
    FrameRate steady;
    for (int i = 0; i <= 8; ++i)
        steady.add(int64_t { i } * 250'000, static_cast<uint64_t>(i <= 4 ? i * 30 / 4 : 30));
    EXPECT_DOUBLE_EQ(*steady.perSecond(), 0.0) << "the last second had no frame";
    FrameRate half;
    for (int i = 0; i <= 6; ++i)
        half.add(int64_t { i } * 250'000, static_cast<uint64_t>(i <= 4 ? i * 10 : 40));
    // Readings 2..6: 20, 30, 40, 40, 40 over a second.
    EXPECT_DOUBLE_EQ(*half.perSecond(), 20.0);

    rate.add(1'500'000, 3);
    EXPECT_FALSE(rate.perSecond()) << "the count went down: a new Open";
    rate.add(1'750'000, 8);
    EXPECT_DOUBLE_EQ(*rate.perSecond(), 20.0);
}
