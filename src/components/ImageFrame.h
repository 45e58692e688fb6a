#pragma once

#include "PlaneAllocator.h"

#include <cstdint>
#include <memory>
#include <vector>

// Which planes of a frame hold the capture: the board's image types 0, 1 and 2.
enum class ImageContent : int32_t { Grey = 0, Binary = 1, Both = 2 };

// One captured image, immutable once published: the board fills a new frame per grab and the
// image buffer, displays and writer share it without copying.
struct ImageFrame {
    int32_t width = 0;
    int32_t height = 0;
    ImageContent content = ImageContent::Grey;
    // When the source captured the frame: microseconds on the system's monotonic clock
    // (CLOCK_MONOTONIC: std::chrono::steady_clock, g_get_monotonic_time, GStreamer's system clock);
    // 0 for a frame no grab produced (the black frame of an unbound or new image).
    int64_t captureTimeUs = 0;
    // 8-bit grey plane, width x height bytes, rows packed (stride = width). Empty for Binary.
    PlaneBytes grey;
    // 1-bit plane, most significant bit first, 1 = above the level (white); each row padded to
    // whole bytes (stride = binaryStride()). Empty for Grey.
    PlaneBytes binary;

    int32_t binaryStride() const { return (width + 7) / 8; }
    bool hasGrey() const { return content != ImageContent::Binary; }
    bool hasBinary() const { return content != ImageContent::Grey; }
    bool bit(int32_t x, int32_t y) const
    {
        return (binary[static_cast<size_t>(y) * static_cast<size_t>(binaryStride())
                    + static_cast<size_t>(x / 8)]
                   >> (7 - x % 8))
            & 1u;
    }
    // The grey level a viewer sees at (x, y): the grey plane, or the binary plane as 0 / 255.
    uint8_t level(int32_t x, int32_t y) const
    {
        if (hasGrey())
            return grey[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
        return bit(x, y) ? 255 : 0;
    }

    // A black 8-bit grey frame.
    static std::shared_ptr<const ImageFrame> black(int32_t width, int32_t height);
};

inline std::shared_ptr<const ImageFrame> ImageFrame::black(int32_t width, int32_t height)
{
    auto frame = std::make_shared<ImageFrame>();
    frame->width = width;
    frame->height = height;
    frame->grey.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    return frame;
}
