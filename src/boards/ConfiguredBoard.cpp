#include "ConfiguredBoard.h"

#include "BackendChoice.h"

ConfiguredBoard::ConfiguredBoard(GenICamCamera::Opener opener)
    : m_cameras(std::move(opener))
{
    useBackend(m_simulated);
}

ConfiguredBoard::~ConfiguredBoard() = default;

BoardOutcome ConfiguredBoard::chooseBackend(const QString& path)
{
    const BackendChoice::Result choice = BackendChoice::read(path);
    if (choice.code != 0) {
        useBackend(m_simulated);
        return { choice.code, choice.reason };
    }
    switch (choice.backend) {
    case BackendChoice::Backend::Aravis:
        useBackend(m_cameras);
        break;
    case BackendChoice::Backend::GStreamer:
        useBackend(m_gstreamer);
        break;
    case BackendChoice::Backend::Simulated:
        useBackend(m_simulated);
        break;
    }
    return {};
}
