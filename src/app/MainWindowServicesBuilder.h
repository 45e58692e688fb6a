#pragma once

#include "MainWindowServices.h"

#include <array>
#include <functional>

class BoardFrontEnd;

// Wires the services of one main window from parts the caller owns (they must outlive the
// window): the one place that does it, for the application, its window tests, the monkey test
// and the soak run. Displays are DisplayWidgets unless the caller makes its own.
class MainWindowServicesBuilder {
public:
    using DisplayFactory = std::function<LumoDisplayEx*(int index, QWidget* parent)>;

    // The board and the images LumoImage(0) .. LumoImage(3); the screen's metrics place everything.
    template <typename Image>
    MainWindowServicesBuilder(LumoVideo& video, std::array<Image, 4>& images, ScreenMetrics metrics = {})
        : MainWindowServicesBuilder(video, pointersTo(images), metrics)
    {
    }
    MainWindowServicesBuilder(
        LumoVideo& video, const std::array<LumoImage*, 4>& images, ScreenMetrics metrics);

    // The writer of the saved images and the stopwatch of the grab time.
    MainWindowServicesBuilder& imaging(LumoFileAccess& writer, LumoPerformanceCounter& counter);
    // What faces the operator: message boxes, the set-up's pause, the chooser and the save dialog.
    MainWindowServicesBuilder& operatorFacing(
        MessageBox& messageBox, Sleeper& sleeper, VideoConfFileDialog& chooser, ImageSaveDialog& saveDialog);
    // The health line on each display, read from the board; its frames are stamped on the
    // monotonic clock (std::chrono::steady_clock) unless nowUs gives the board's own.
    MainWindowServicesBuilder& health(
        const BoardFrontEnd& board, std::function<int64_t()> nowUs = steadyNowUs);
    // Displays made by create, which gets each display's index and parent, instead of DisplayWidgets.
    MainWindowServicesBuilder& displays(DisplayFactory create);

    // Throws std::logic_error naming a part that was not given.
    MainWindowServices build() const;

    static int64_t steadyNowUs();

private:
    template <typename Image> static std::array<LumoImage*, 4> pointersTo(std::array<Image, 4>& images)
    {
        return { &images[0], &images[1], &images[2], &images[3] };
    }

    MainWindowServices m_services;
};
