#include "V4l2InputStatus.h"
#include "SourceHealth.h"

#include <QTemporaryFile>
#include <gtest/gtest.h>
#include <linux/videodev2.h>
#include <unistd.h>

namespace {

struct StatusRow {
    uint32_t status;
    const char* problem;
};

class InputStatusWords : public ::testing::TestWithParam<StatusRow> { };

// The flags that mean no picture reaches the card, in words; colour, flips and a card that
// cannot say anything are no loss.
TEST_P(InputStatusWords, NamesTheLosses)
{
    EXPECT_EQ(V4l2InputStatus::problem(GetParam().status), QString::fromUtf8(GetParam().problem));
}

INSTANTIATE_TEST_SUITE_P(Flags, InputStatusWords,
    ::testing::Values(StatusRow { 0, "" }, StatusRow { V4L2_IN_ST_NO_COLOR, "" },
        StatusRow { V4L2_IN_ST_HFLIP | V4L2_IN_ST_VFLIP | V4L2_IN_ST_COLOR_KILL, "" },
        StatusRow { V4L2_IN_ST_NO_SIGNAL, "no signal" }, StatusRow { V4L2_IN_ST_NO_POWER, "no power" },
        StatusRow { V4L2_IN_ST_NO_H_LOCK, "no horizontal sync lock" },
        StatusRow { V4L2_IN_ST_NO_SIGNAL | V4L2_IN_ST_NO_H_LOCK | V4L2_IN_ST_NO_COLOR,
            "no signal, no horizontal sync lock" },
        StatusRow { V4L2_IN_ST_NO_SYNC | V4L2_IN_ST_NO_CARRIER, "no sync lock, no carrier" },
        StatusRow { V4L2_IN_ST_NO_V_LOCK | V4L2_IN_ST_NO_STD_LOCK,
            "no vertical sync lock, no lock on the video standard" }));

// A descriptor of no V4L2 device tells nothing, and a v4l2src not open has no descriptor to ask.
TEST(InputStatus, NothingFromWhatIsNoCaptureDevice)
{
    EXPECT_FALSE(V4l2InputStatus::read(-1));
    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    EXPECT_FALSE(V4l2InputStatus::read(file.handle()));
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    EXPECT_FALSE(V4l2InputStatus::read(ends[0]));
    close(ends[0]);
    close(ends[1]);

    gst_init(nullptr, nullptr);
    GstElement* source = gst_element_factory_make("v4l2src", nullptr);
    if (!source)
        GTEST_SKIP() << "v4l2src is not installed";
    EXPECT_EQ(V4l2InputStatus::of(source), QString());
    gst_object_unref(source);
}

// The card's word beats what the frames show: a card that keeps streaming reads no signal, and a
// channel being opened again shows the step its source last said it took.
TEST(InputStatus, TheCardsWordIsTheChannelsState)
{
    FrameStore::Channel channel;
    const FrameStore::Channel pipeline;
    auto frame = std::make_shared<ImageFrame>();
    frame->captureTimeUs = 1000;
    channel.recent.push_back({ frame, 1 });
    channel.received = 1;
    channel.newestUs = 1000;
    channel.inputProblem = QStringLiteral("the card reports no signal on input 0 (Composite0)");
    ChannelHealth health = SourceHealth::of(channel, pipeline, 2000, 2000);
    EXPECT_EQ(health.state, ChannelHealth::State::NoSignal);
    EXPECT_EQ(health.detail, channel.inputProblem);

    channel.inputProblem.clear();
    channel.reopening = true;
    channel.cause = QStringLiteral("Could not read from resource.");
    channel.step = QStringLiteral("rtspsrc: Connecting to rtsp://127.0.0.1:8554/test");
    health = SourceHealth::of(channel, pipeline, 2000, 2000);
    EXPECT_EQ(health.state, ChannelHealth::State::Reopening);
    EXPECT_EQ(health.detail,
        QStringLiteral("source lost (Could not read from resource.); opening it again, waiting for its "
                       "first frame (rtspsrc: Connecting to rtsp://127.0.0.1:8554/test)"));
}

} // namespace
