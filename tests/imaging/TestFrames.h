/*
 * Builds in-memory frames for tests, where patternFrame fills its planes from patternLevel and
 * patternBit so that a test can call the same two functions to get the expected pixel.
 */
#pragma once

#include "ImageFrame.h"

#include <memory>

// Frames with a level that differs from pixel to pixel, so that a wrong source pixel shows.
inline uint8_t patternLevel(int32_t x, int32_t y)
{
    // 37 is odd, so a row repeats a level only after 256 columns; x 2, y 3 gives 388 % 256 = 132.
    return static_cast<uint8_t>((x * 37 + y * 101 + 11) % 256);
}
// The pattern repeats every 7 columns, not 8, so a read from the neighbouring byte shows.
inline bool patternBit(int32_t x, int32_t y) { return (x * 3 + y * 5) % 7 < 3; }

inline std::shared_ptr<ImageFrame> patternFrame(
    int32_t width, int32_t height, ImageContent content = ImageContent::Grey)
{
    auto frame = std::make_shared<ImageFrame>();
    frame->width = width;
    frame->height = height;
    frame->content = content;
    if (frame->hasGrey()) {
        frame->grey.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x)
                frame->grey[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)]
                    = patternLevel(x, y);
    }
    if (frame->hasBinary()) {
        // Bits are only ORed in below, so the plane must start at zero; the leftmost pixel is the
        // high bit, and x 10 sets 0x20 in byte 1.
        frame->binary.assign(static_cast<size_t>(frame->binaryStride()) * static_cast<size_t>(height), 0);
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x)
                if (patternBit(x, y))
                    frame->binary[static_cast<size_t>(y) * static_cast<size_t>(frame->binaryStride())
                        + static_cast<size_t>(x / 8)]
                        |= static_cast<uint8_t>(0x80u >> (x % 8));
    }
    return frame;
}

// A frame of one level everywhere.
inline std::shared_ptr<ImageFrame> flatFrame(int32_t width, int32_t height, uint8_t level)
{
    auto frame = std::make_shared<ImageFrame>();
    frame->width = width;
    frame->height = height;
    frame->grey.assign(static_cast<size_t>(width) * static_cast<size_t>(height), level);
    return frame;
}
