/*
 * Reports the held frame's size, or 0 by 0 while none is held.
 */
#include "HeldFrame.h"

#include "ImageFrame.h"

int32_t HeldFrame::ImageWidth() const { return m_frame ? m_frame->width : 0; }

int32_t HeldFrame::ImageHeight() const { return m_frame ? m_frame->height : 0; }
