#pragma once

#include "Twips.h"

#include <array>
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
};
