#pragma once

#include "LumoImage.h"

// A frame a series' writing holds while it writes the frame's file, so that the board, which
// reuses a frame's memory once nobody holds it, leaves the frame as it was meanwhile. Empty
// between sets: frame() is then null, which no writer is given.
class HeldFrame : public LumoImage {
public:
    int32_t ImageWidth() const override;
    int32_t ImageHeight() const override;
    std::shared_ptr<const ImageFrame> frame() const override { return m_frame; }
    void setFrame(std::shared_ptr<const ImageFrame> frame) override { m_frame = std::move(frame); }

private:
    std::shared_ptr<const ImageFrame> m_frame;
};
