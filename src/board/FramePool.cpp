#include "FramePool.h"

std::shared_ptr<ImageFrame> FramePool::acquire(int32_t width, int32_t height, ImageContent content)
{
    std::shared_ptr<ImageFrame> frame;
    for (const auto& candidate : m_frames)
        if (candidate.use_count() == 1) {
            frame = candidate;
            break;
        }
    if (!frame) {
        // Every slot is still shown somewhere: take a new frame, and let the pool forget the oldest
        // so that its holders keep it as long as they need.
        frame = std::make_shared<ImageFrame>();
        if (m_frames.size() < m_slots)
            m_frames.push_back(frame);
        else
            m_frames[m_next++ % m_slots] = frame;
    }
    frame->width = width;
    frame->height = height;
    frame->content = content;
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    const size_t packed = static_cast<size_t>((width + 7) / 8) * static_cast<size_t>(height);
    frame->grey.resize(content == ImageContent::Binary ? 0 : pixels);
    frame->binary.resize(content == ImageContent::Grey ? 0 : packed);
    return frame;
}
