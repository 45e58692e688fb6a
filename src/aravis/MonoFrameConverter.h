#pragma once

#include "ImageFrame.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// Turns a camera's Mono8 pixels into a grey frame of packed rows; the front end's software stage
// applies the offset where the camera has no black level, and cuts the 1-bit plane.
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
    static std::shared_ptr<ImageFrame> convert(const Source& source);
    static bool fits(const Source& source);
};
