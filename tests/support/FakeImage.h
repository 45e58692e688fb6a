/*
 * Holds a shared frame, black at first, together with a channel index, so that a fake handed a
 * plain LumoImage can still log which one it got.
 */
#pragma once

#include "LumoImage.h"

#include <QString>

// An image buffer that knows its channel index, so that fakes can name it in the call log.
class FakeImage : public LumoImage {
public:
    explicit FakeImage(int index, int32_t width = 512, int32_t height = 480)
        : m_index(index)
        , m_frame(ImageFrame::black(width, height))
    {
    }

    int index() const { return m_index; }
    QString name() const { return QStringLiteral("LumoImage(%1)").arg(m_index); }
    static QString nameOf(const LumoImage& image)
    {
        // The cast gives null for another kind of LumoImage, which is then named with a question
        // mark.
        const auto* fake = dynamic_cast<const FakeImage*>(&image);
        return fake ? fake->name() : QStringLiteral("LumoImage(?)");
    }

    // The size follows the current frame, so setFrame can change it and must not leave it null.
    int32_t ImageWidth() const override { return m_frame->width; }
    int32_t ImageHeight() const override { return m_frame->height; }
    std::shared_ptr<const ImageFrame> frame() const override { return m_frame; }
    void setFrame(std::shared_ptr<const ImageFrame> frame) override { m_frame = std::move(frame); }

private:
    int m_index;
    std::shared_ptr<const ImageFrame> m_frame;
};
