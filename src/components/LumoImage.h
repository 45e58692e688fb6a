#pragma once

#include "ImageFrame.h"

#include <cstdint>
#include <memory>

// An image buffer: holds the latest frame of one channel. 512 x 480 black before the first grab.
class LumoImage {
public:
    virtual ~LumoImage() = default;

    // Width and height of the image in pixels.
    virtual int32_t ImageWidth() const = 0;
    virtual int32_t ImageHeight() const = 0;

    // The current content, shared; never null. Used by the board, the displays and the writer.
    virtual std::shared_ptr<const ImageFrame> frame() const = 0;
    // Replaces the content (the board does this on every grab of this image's channel).
    virtual void setFrame(std::shared_ptr<const ImageFrame> frame) = 0;
};
