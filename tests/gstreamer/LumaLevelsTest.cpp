#include "BranchContext.h"
#include "GreyLevels.h"
#include "GreyOutput.h"
#include "GstTestSupport.h"

#include <QImage>
#include <algorithm>
#include <cmath>
#include <gst/app/gstappsink.h>
#include <gst/base/gstbasetransform.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The documented rule, level = round((luma - 16) x 255 / 219) clamped to 0..255.
int ruleLevel(int luma)
{
    return std::clamp(static_cast<int>(std::lround((luma - 16) * 255.0 / 219.0)), 0, 255);
}

// Every luma value in rows long enough for the vector steps and their tails, rows padded, both
// side by side and one sample in two (packed 4:2:2, chroma between); and in a frame large enough
// to be written around the caches, its rows starting off any 16-byte boundary.
TEST(LumaLevels, EveryLumaValueByTheRule)
{
    struct Size {
        size_t width;
        size_t height;
    };
    static_assert(int64_t { 1031 } * 1021 >= GreyLevels::kStreamedFrom);
    for (const Size size : { Size { 259, 3 }, Size { 1031, 1021 } }) {
        const auto luma = [](size_t x, size_t y) { return static_cast<int>((x + 101 * y) % 256); };
        for (const size_t step : { 1, 2 }) {
            const size_t stride = size.width * step + 5;
            std::vector<uint8_t> in(stride * size.height, 128);
            for (size_t y = 0; y < size.height; ++y)
                for (size_t x = 0; x < size.width; ++x)
                    in[y * stride + x * step] = static_cast<uint8_t>(luma(x, y));
            for (const bool studio : { true, false }) {
                SCOPED_TRACE(testing::Message() << size.width << " x " << size.height << ", step " << step
                                                << (studio ? " studio" : " full"));
                // One byte in, so that no row begins on a 16-byte boundary by chance of the allocation.
                std::vector<uint8_t> out(size.width * size.height + 1, 7);
                GreyLevels::copy(in.data(), static_cast<int32_t>(stride), static_cast<int32_t>(step),
                    static_cast<int32_t>(size.width), static_cast<int32_t>(size.height), studio,
                    out.data() + 1);
                for (size_t y = 0; y < size.height; ++y)
                    for (size_t x = 0; x < size.width; ++x)
                        ASSERT_EQ(out[1 + y * size.width + x], studio ? ruleLevel(luma(x, y)) : luma(x, y))
                            << "luma " << luma(x, y) << " at " << x << ", " << y;
                EXPECT_EQ(out[0], 7);
            }
        }
    }
}

struct LumaCase {
    std::string name;
    std::string source;
    uint8_t level;
};

// A flat test source of a grey (0xffRRGGBB) in the given raw caps.
std::string flat(const char* grey, const char* caps)
{
    return std::string("videotestsrc pattern=solid-color foreground-color=") + grey + " ! video/x-raw,"
        + caps;
}

class LumaLevels : public ::testing::TestWithParam<LumaCase> { };

// videotestsrc paints a grey g as the studio luma round(16 + g x 219 / 255) whatever the caps'
// matrix and range: grey 0x40 is luma 71 and 0xc0 is 181 in limited and full range alike. The
// board's rule makes them 64 and 192 in limited range and keeps them as they are in full range.
// At HD sizes GStreamer takes BT.709 for caps without colorimetry, which a conversion to GRAY8
// turned into other luma (64 came back 54, 192 came back 201). A JPEG file is full-range YUV:
// grey 64 is luma 64, which stays 64.
TEST_P(LumaLevels, FollowTheStudioRangeRule)
{
    GstRig rig;
    QImage grey(1280, 720, QImage::Format_RGB32);
    grey.fill(qRgb(64, 64, 64));
    ASSERT_TRUE(grey.save(rig.folder.path(QStringLiteral("grey.jpg")), "JPEG", 100));
    ASSERT_EQ(rig.open(QByteArray("[sources]\nchannel0=") + GetParam().source.c_str() + "\n"), 0)
        << rig.said();
    ASSERT_EQ(rig.grab(1, 0), 0) << rig.said();
    const ImageFrame& frame = *rig.frame(0);
    ASSERT_EQ(frame.grey.size(), size_t { 64 } * 48);
    for (size_t i = 0; i < frame.grey.size(); ++i)
        ASSERT_EQ(frame.grey[i], GetParam().level) << "pixel " << i;
}

INSTANTIATE_TEST_SUITE_P(Sources, LumaLevels,
    ::testing::Values(
        LumaCase { "sd_i420_bt601", flat("0xff404040", "format=I420,width=640,height=480"), 64 },
        LumaCase { "hd720_i420_implied_bt709", flat("0xff404040", "format=I420,width=1280,height=720"), 64 },
        LumaCase { "hd1080_i420_bt709",
            flat("0xffc0c0c0", "format=I420,width=1920,height=1080,colorimetry=bt709"), 192 },
        LumaCase { "hd720_nv12", flat("0xffc0c0c0", "format=NV12,width=1280,height=720"), 192 },
        LumaCase { "hd1080_yuy2", flat("0xff404040", "format=YUY2,width=1920,height=1080"), 64 },
        LumaCase { "hd720_i420_10bit", flat("0xff404040", "format=I420_10LE,width=1280,height=720"), 64 },
        LumaCase { "hd1080_yuy2_full_range_bt709",
            flat("0xffc0c0c0", "format=YUY2,width=1920,height=1080,colorimetry=1:3:5:1"), 181 },
        LumaCase { "hd720_rgb", flat("0xff404040", "format=RGB,width=1280,height=720"), 64 },
        LumaCase { "hd720_jpeg_full_range", "filesrc location=grey.jpg ! jpegdec ! imagefreeze", 64 }),
    [](const ::testing::TestParamInfo<LumaCase>& row) { return row.param.name; });

// One-pixel checkers of red (studio luma 81, level 76) and green (145, level 150) at the board's
// own size: each pixel's level comes from its own luma sample, wherever the format keeps it.
TEST(LumaLevels, EveryPixelFromItsOwnSample)
{
    for (const char* format : { "I420", "NV12", "YUY2", "UYVY", "YVYU" }) {
        SCOPED_TRACE(format);
        GstRig rig;
        ASSERT_EQ(
            rig.open(QByteArray("[sources]\nchannel0=videotestsrc pattern=checkers-1 ! video/x-raw,format=")
                + format + ",width=64,height=48\n"),
            0)
            << rig.said();
        ASSERT_EQ(rig.grab(1, 0), 0) << rig.said();
        const ImageFrame& frame = *rig.frame(0);
        for (int y = 0; y < frame.height; ++y)
            for (int x = 0; x < frame.width; ++x)
                ASSERT_EQ(frame.level(x, y), (x + y) % 2 == 1 ? 150 : 76) << x << "," << y;
    }
}

// The converter stands aside for 8-bit YUV, so that a large source costs a copy of its luma and
// no conversion; other video is converted (RGB to grey, 10-bit YUV to 8-bit).
TEST(LumaLevels, OnlyWhatIsNotEightBitYuvIsConverted)
{
    GstInitialised initialised;
    struct Row {
        const char* format;
        bool passthrough;
    };
    for (const Row& row : { Row { "I420", true }, Row { "NV12", true }, Row { "UYVY", true },
             Row { "I420_10LE", false }, Row { "RGB", false } }) {
        SCOPED_TRACE(row.format);
        GstElement* pipeline = gst_pipeline_new(nullptr);
        const std::string description
            = std::string(
                  "videotestsrc num-buffers=1 ! capsfilter caps=video/x-raw,width=320,height=240,format=")
            + row.format;
        GstElement* source = gst_parse_bin_from_description(description.c_str(), TRUE, nullptr);
        ASSERT_TRUE(source);
        auto context = std::make_shared<BranchContext>();
        context->store = std::make_shared<FrameStore>(4);
        context->width = 320;
        context->height = 240;
        GreyOutput::Elements made;
        ASSERT_FALSE(GreyOutput::add(pipeline, *context, made).failed());
        gst_bin_add(GST_BIN(pipeline), source);
        GstPad* out = gst_element_get_static_pad(source, "src");
        EXPECT_EQ(gst_pad_link(out, made.input), GST_PAD_LINK_OK);
        gst_object_unref(out);
        gst_object_unref(made.input);
        gst_element_set_state(pipeline, GST_STATE_PLAYING);
        GstSample* sample = gst_app_sink_try_pull_sample(GST_APP_SINK(made.sink), 10 * GST_SECOND);
        EXPECT_TRUE(sample);
        if (sample)
            gst_sample_unref(sample);
        GstElement* convert = gst_bin_get_by_name(GST_BIN(pipeline), "convert");
        ASSERT_TRUE(convert);
        EXPECT_EQ(gst_base_transform_is_passthrough(GST_BASE_TRANSFORM(convert)), row.passthrough);
        gst_object_unref(convert);
        gst_element_set_state(pipeline, GST_STATE_NULL);
        gst_object_unref(pipeline);
    }
}

} // namespace
