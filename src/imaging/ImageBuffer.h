#pragma once

#include "LumoImage.h"

// One channel's image buffer: the latest frame the board delivered, shared without copying.
class ImageBuffer : public LumoImage {
public:
    // The stored design values of the buffer on the main window: 512 x 480 pixels of 8 bits.
    static constexpr int32_t kDesignWidth = 512;
    static constexpr int32_t kDesignHeight = 480;

    ImageBuffer();

    int32_t ImageWidth() const override;
    int32_t ImageHeight() const override;
    std::shared_ptr<const ImageFrame> frame() const override;
    // A null frame blanks the buffer to black at its current size, so that frame() is never null.
    void setFrame(std::shared_ptr<const ImageFrame> frame) override;

private:
    std::shared_ptr<const ImageFrame> m_frame;
};
