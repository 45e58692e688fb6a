#include "MonoFrameConverter.h"

#include "Binarizer.h"
#include "LevelTable.h"

#include <cstring>

bool MonoFrameConverter::fits(const Source& source)
{
    if (!source.data || source.width <= 0 || source.height <= 0 || source.stride < source.width)
        return false;
    const auto needed = static_cast<size_t>(source.stride) * static_cast<size_t>(source.height - 1)
        + static_cast<size_t>(source.width);
    return source.size >= needed;
}

std::shared_ptr<ImageFrame> MonoFrameConverter::convert(
    const Source& source, ImageContent content, int32_t softwareOffset, int32_t binLevel)
{
    if (!fits(source))
        return nullptr;
    const size_t width = static_cast<size_t>(source.width);
    std::vector<uint8_t> levels(width * static_cast<size_t>(source.height));
    for (size_t y = 0; y < static_cast<size_t>(source.height); ++y)
        std::memcpy(levels.data() + y * width, source.data + y * static_cast<size_t>(source.stride), width);
    const LevelTable table(1.0, softwareOffset);
    if (!table.isIdentity())
        table.apply(levels.data(), levels.data(), levels.size());

    auto frame = std::make_shared<ImageFrame>();
    frame->width = source.width;
    frame->height = source.height;
    frame->content = content;
    if (frame->hasBinary()) {
        frame->binary.assign(
            static_cast<size_t>(frame->binaryStride()) * static_cast<size_t>(source.height), 0);
        Binarizer::binarize(levels.data(), source.width, source.height, binLevel, frame->binary.data());
    }
    if (frame->hasGrey())
        frame->grey = std::move(levels);
    return frame;
}
