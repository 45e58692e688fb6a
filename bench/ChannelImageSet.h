#pragma once

#include "ImageFrame.h"

#include <array>
#include <cstddef>
#include <memory>

// The four channel images the benchmarks work on: each channel's own test pattern, grey and
// binarized planes both filled, as the board delivers them with image type 2.
class ChannelImageSet {
public:
    static constexpr int kBinLevel = 128;

    ChannelImageSet(int width, int height);

    const ImageFrame& frame(size_t channel) const { return *m_frames[channel]; }
    std::shared_ptr<const ImageFrame> shared(size_t channel) const { return m_frames[channel]; }
    size_t greyBytes() const { return m_frames[0]->grey.size(); }
    size_t count() const { return m_frames.size(); }

private:
    std::array<std::shared_ptr<ImageFrame>, 4> m_frames;
};
