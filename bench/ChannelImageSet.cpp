/*
 * Renders each channel's pattern into a grey plane, then thresholds that plane into the 1-bit one.
 * All of it happens in the constructor, so timed loops start from finished frames.
 */
#include "ChannelImageSet.h"

#include "Binarizer.h"
#include "TestPatternGenerator.h"

ChannelImageSet::ChannelImageSet(int width, int height)
{
    TestPatternGenerator pattern(width, height);
    for (size_t c = 0; c < m_frames.size(); ++c) {
        auto frame = std::make_shared<ImageFrame>();
        frame->width = width;
        frame->height = height;
        frame->content = ImageContent::Both;
        // Widened before multiplying, so the product is not computed in int.
        frame->grey.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
        frame->binary.resize(static_cast<size_t>(frame->binaryStride()) * static_cast<size_t>(height));
        pattern.render(static_cast<int>(c), 0, frame->grey.data());
        Binarizer::binarize(frame->grey.data(), width, height, kBinLevel, frame->binary.data());
        m_frames[c] = std::move(frame);
    }
}
