/*
 * Turns each channel's source readings into a line of text and hands its display a picture of that
 * line. One refresh() reads the clock once for the four channels, feeds each channel's FrameRate,
 * builds the text and draws only on a change.
 */
#include "DisplayHealth.h"

#include "DisplayWidget.h"
#include "HealthLinePicture.h"
#include "HealthText.h"
#include "LumoDisplayEx.h"
#include "LumoImage.h"

#include <utility>

DisplayHealth::DisplayHealth(const std::array<LumoDisplayEx*, 4>& displays,
    const std::array<LumoImage*, 4>& images, Reader read, Clock nowUs)
    : m_images(images)
    , m_read(std::move(read))
    , m_nowUs(std::move(nowUs))
{
    // A display of another type becomes null here: refresh() still keeps its text but draws no
    // picture.
    for (size_t i = 0; i < displays.size(); ++i)
        m_displays[i] = dynamic_cast<DisplayWidget*>(displays[i]);
}

void DisplayHealth::refresh()
{
    const int64_t now = m_nowUs();
    for (size_t i = 0; i < m_displays.size(); ++i) {
        const ChannelHealth health = m_read(static_cast<int>(i));
        FrameRate& rate = m_rates[i];
        rate.add(now, health.framesReceived);
        // A capture time of 0 stands for no captured frame, so the age is then unknown and not the
        // whole clock reading.
        const int64_t captured = m_images[i]->frame()->captureTimeUs;
        const std::optional<int64_t> age
            = captured != 0 ? std::optional<int64_t>(now - captured) : std::nullopt;
        // A backend that tells nothing of the source counts no frames either: its rate is unknown, not 0.
        const std::optional<double> perSecond
            = health.state == ChannelHealth::State::None ? std::nullopt : rate.perSecond();
        QString text = HealthText::line(health.state, perSecond, age, health.failedGrabs);
        DisplayWidget* display = m_displays[i];
        Shown& shown = m_shown[i];
        // The width counts too, since the line is cut to fit it; the initial -1 makes the first
        // refresh draw.
        if (display && (text != shown.text || display->width() != shown.width)) {
            display->setCaption(HealthLinePicture::of(text, *display));
            shown.width = display->width();
        }
        shown.text = std::move(text);
    }
}
