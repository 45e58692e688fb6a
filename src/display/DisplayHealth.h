#pragma once

#include "ChannelHealth.h"
#include "FrameRate.h"

#include <QString>
#include <array>
#include <cstdint>
#include <functional>

class DisplayWidget;
class LumoDisplayEx;
class LumoImage;

// Each display's health line: what its channel's source does (the board's ChannelHealth), the
// rate of frames it receives, the age of the frame the display's image holds, and the failed
// grabs. Display i shows channel i. Refreshed a few times a second by the window's timer, never
// by a grab, so a tick pays only for the display copying the line's picture over its own.
// Displays other than DisplayWidget draw no line.
class DisplayHealth {
public:
    using Reader = std::function<ChannelHealth(int channel)>;
    // Now, in microseconds on the clock the board stamps its frames with.
    using Clock = std::function<int64_t()>;

    static constexpr int kRefreshMs = 250;

    DisplayHealth(const std::array<LumoDisplayEx*, 4>& displays, const std::array<LumoImage*, 4>& images,
        Reader read, Clock nowUs);

    void refresh();
    // The line display i shows, whole (the display may show it cut short).
    const QString& text(int display) const { return m_shown.at(static_cast<size_t>(display)).text; }

private:
    // What a display was last given, so that an unchanged line is not drawn again.
    struct Shown {
        QString text;
        int width = -1;
    };

    std::array<DisplayWidget*, 4> m_displays {};
    std::array<LumoImage*, 4> m_images;
    std::array<FrameRate, 4> m_rates;
    std::array<Shown, 4> m_shown;
    Reader m_read;
    Clock m_nowUs;
};
