/*
 * Gathers the services of one main window through chained calls, each returning the builder, then
 * checks and hands them out. The constructor stores the board, the images, the metrics and a
 * default display factory; the setters fill in the rest in any order, and a later call replaces
 * what an earlier one stored. Parts are kept as plain pointers, so nothing here owns or deletes
 * them. build() is the single place where a forgotten part is noticed.
 */
#include "MainWindowServicesBuilder.h"

#include "BoardFrontEnd.h"
#include "DisplayWidget.h"

#include <chrono>
#include <stdexcept>
#include <string>

namespace {

void require(const void* part, const char* name)
{
    if (part == nullptr)
        throw std::logic_error(std::string("MainWindowServicesBuilder: no ") + name + " given");
}

} // namespace

MainWindowServicesBuilder::MainWindowServicesBuilder(
    LumoVideo& video, const std::array<LumoImage*, 4>& images, ScreenMetrics metrics)
{
    m_services.video = &video;
    m_services.images = images;
    m_services.metrics = metrics;
    // Captures the metrics by value, so the factory stays usable after the builder is gone.
    m_services.createDisplay
        = [metrics](int, QWidget* parent) -> LumoDisplayEx* { return new DisplayWidget(metrics, parent); };
}

MainWindowServicesBuilder& MainWindowServicesBuilder::imaging(
    LumoFileAccess& writer, LumoPerformanceCounter& counter)
{
    m_services.fileAccess = &writer;
    m_services.counter = &counter;
    return *this;
}

MainWindowServicesBuilder& MainWindowServicesBuilder::operatorFacing(
    MessageBox& messageBox, Sleeper& sleeper, VideoConfFileDialog& chooser, ImageSaveDialog& saveDialog)
{
    m_services.messageBox = &messageBox;
    m_services.sleeper = &sleeper;
    m_services.chooser = &chooser;
    m_services.saveDialog = &saveDialog;
    return *this;
}

MainWindowServicesBuilder& MainWindowServicesBuilder::health(
    const BoardFrontEnd& board, std::function<int64_t()> nowUs)
{
    // Holds the board by reference, so the board must outlive every copy of this callback.
    m_services.channelHealth = [&board](int channel) { return board.channelHealth(channel); };
    m_services.monotonicUs = std::move(nowUs);
    return *this;
}

int64_t MainWindowServicesBuilder::steadyNowUs()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

MainWindowServicesBuilder& MainWindowServicesBuilder::displays(DisplayFactory create)
{
    m_services.createDisplay = std::move(create);
    return *this;
}

MainWindowServices MainWindowServicesBuilder::build() const
{
    // The constructor that takes raw pointers can be handed a null image; the board came by
    // reference and needs no check.
    for (const LumoImage* image : m_services.images)
        require(image, "image");
    require(m_services.fileAccess, "file writer");
    require(m_services.counter, "stopwatch");
    require(m_services.messageBox, "message box");
    require(m_services.sleeper, "sleeper");
    require(m_services.chooser, "configuration chooser");
    require(m_services.saveDialog, "save dialog");
    // Health lines are optional, but a health source needs a clock: health(board, nullptr) ends
    // here.
    if (m_services.channelHealth && !m_services.monotonicUs)
        throw std::logic_error("MainWindowServicesBuilder: no clock given for the health lines");
    return m_services;
}
