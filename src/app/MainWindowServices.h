#pragma once

#include "ChannelHealth.h"
#include "Twips.h"

#include <array>
#include <cstdint>
#include <functional>

class ImageSaveDialog;
class LumoDisplayEx;
class LumoFileAccess;
class LumoImage;
class LumoPerformanceCounter;
class LumoVideo;
class MessageBox;
class QWidget;
class Sleeper;
class VideoConfFileDialog;

// What the main window is given rather than creating itself: its components and the platform
// services. Everything but the displays stays owned by the caller and must outlive the window.
struct MainWindowServices {
    LumoVideo* video = nullptr;
    std::array<LumoImage*, 4> images {};
    // Creates LumoDisplayEx(index) as a child widget of parent, which then owns it.
    std::function<LumoDisplayEx*(int index, QWidget* parent)> createDisplay;
    LumoFileAccess* fileAccess = nullptr;
    LumoPerformanceCounter* counter = nullptr;
    MessageBox* messageBox = nullptr;
    Sleeper* sleeper = nullptr;
    VideoConfFileDialog* chooser = nullptr;
    ImageSaveDialog* saveDialog = nullptr;
    ScreenMetrics metrics;
    // Channel slot 0..3's health for the line on its display; empty for a board that tells none,
    // whose displays then show no line.
    std::function<ChannelHealth(int channel)> channelHealth;
    // Now on the clock the board stamps its frames with, in microseconds: the age of a frame shown.
    std::function<int64_t()> monotonicUs;
};
