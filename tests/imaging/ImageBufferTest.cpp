#include "ImageBuffer.h"
#include "TestFrames.h"

#include <gtest/gtest.h>

namespace {

// Catches a buffer that is not the design's 512 x 480 black before the first grab.
TEST(ImageBuffer, PowerOnIs512By480Black)
{
    ImageBuffer image;
    EXPECT_EQ(image.ImageWidth(), 512);
    EXPECT_EQ(image.ImageHeight(), 480);
    const auto frame = image.frame();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->content, ImageContent::Grey);
    EXPECT_EQ(frame->grey, PlaneBytes(size_t { 512 } * 480, 0));
}

// Catches a size that does not follow the frame, or a null frame that breaks "never null".
TEST(ImageBuffer, FollowsItsFrameAndNeverHoldsNull)
{
    ImageBuffer image;
    const std::shared_ptr<const ImageFrame> frame = patternFrame(640, 400);
    image.setFrame(frame);
    EXPECT_EQ(image.frame(), frame);
    EXPECT_EQ(image.ImageWidth(), 640);
    EXPECT_EQ(image.ImageHeight(), 400);
    image.setFrame(nullptr);
    ASSERT_TRUE(image.frame());
    EXPECT_EQ(image.ImageWidth(), 640);
    EXPECT_EQ(image.frame()->level(639, 399), 0);
}

} // namespace
