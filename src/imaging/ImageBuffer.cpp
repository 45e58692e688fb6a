/*
 * Holds one shared frame that both size getters read through, so the pointer must never become
 * null.
 */
#include "ImageBuffer.h"

ImageBuffer::ImageBuffer()
    : m_frame(ImageFrame::black(kDesignWidth, kDesignHeight))
{
}

int32_t ImageBuffer::ImageWidth() const { return m_frame->width; }

int32_t ImageBuffer::ImageHeight() const { return m_frame->height; }

std::shared_ptr<const ImageFrame> ImageBuffer::frame() const { return m_frame; }

void ImageBuffer::setFrame(std::shared_ptr<const ImageFrame> frame)
{
    // The blank frame is built before the assignment, while the old frame can still give its size.
    m_frame = frame ? std::move(frame) : ImageFrame::black(m_frame->width, m_frame->height);
}
