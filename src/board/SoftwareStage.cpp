/*
 * Turns a captured grey frame into the planes the image type asks for, applying the offset and the
 * binarization cut, or passes the frame through untouched.
 */
#include "SoftwareStage.h"

#include "Binarizer.h"
#include "LevelTable.h"

std::shared_ptr<const ImageFrame> SoftwareStage::finish(
    int channel, const CapturedFrame& captured, const BoardSettings& settings)
{
    const std::shared_ptr<const ImageFrame>& grey = captured.frame;
    // A null frame is returned as null, so the caller has to expect it.
    if (!grey || captured.levels == CapturedFrame::Levels::Final || !grey->hasGrey())
        return grey;
    // Levels not marked Raw get offset 0, so the setting is not applied to them.
    const int32_t offset = captured.levels == CapturedFrame::Levels::Raw ? settings.offset : 0;
    const auto content = static_cast<ImageContent>(settings.imageType);
    if (content == ImageContent::Grey && offset == 0)
        return grey;
    std::shared_ptr<ImageFrame> frame
        = m_pools[static_cast<size_t>(channel)].acquire(grey->width, grey->height, content);
    frame->captureTimeUs = grey->captureTimeUs;
    const size_t pixels = grey->grey.size();
    if (!frame->hasGrey())
        m_scratch.resize(pixels);
    // The binarizer needs grey levels even when the target frame has no plane for them.
    uint8_t* levels = frame->hasGrey() ? frame->grey.data() : m_scratch.data();
    const LevelTable table(1.0, offset);
    table.apply(grey->grey.data(), levels, pixels);
    if (frame->hasBinary())
        Binarizer::binarize(levels, frame->width, frame->height, settings.binLevel, frame->binary.data());
    return frame;
}

void SoftwareStage::clear()
{
    for (FramePool& pool : m_pools)
        pool.clear();
    m_scratch = {};
}
