#pragma once

#include "ImageFrame.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// Turns a camera's Mono8 pixels into the board's frame: the offset applied in software where the
// camera has no black level, and the binarized plane cut at the level, as the simulated board does.
class MonoFrameConverter {
public:
    struct Source {
        const uint8_t* data = nullptr;
        size_t size = 0;
        int32_t width = 0;
        int32_t height = 0;
        int32_t stride = 0; // bytes from one row to the next, at least width
    };

    // Null when the pixels do not fill width x height at the stride.
    static std::shared_ptr<ImageFrame> convert(
        const Source& source, ImageContent content, int32_t softwareOffset, int32_t binLevel);
    static bool fits(const Source& source);
};
