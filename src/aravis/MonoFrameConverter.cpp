/*
 * Checks that a source's bytes cover its picture, then copies it row by row into a new frame,
 * leaving out the stride's padding.
 */
#include "MonoFrameConverter.h"

#include <cstring>

bool MonoFrameConverter::fits(const Source& source)
{
    // The unsigned arithmetic below relies on positive sizes.
    if (!source.data || source.width <= 0 || source.height <= 0 || source.stride < source.width)
        return false;
    // The last row needs no padding after it: 4 x 3 at stride 6 takes 6 * 2 + 4 = 16 bytes.
    const auto needed = static_cast<size_t>(source.stride) * static_cast<size_t>(source.height - 1)
        + static_cast<size_t>(source.width);
    return source.size >= needed;
}

std::shared_ptr<ImageFrame> MonoFrameConverter::convert(const Source& source)
{
    if (!fits(source))
        return nullptr;
    const size_t width = static_cast<size_t>(source.width);
    auto frame = std::make_shared<ImageFrame>();
    frame->width = source.width;
    frame->height = source.height;
    frame->content = ImageContent::Grey;
    frame->grey.resize(width * static_cast<size_t>(source.height));
    for (size_t y = 0; y < static_cast<size_t>(source.height); ++y)
        std::memcpy(
            frame->grey.data() + y * width, source.data + y * static_cast<size_t>(source.stride), width);
    return frame;
}
