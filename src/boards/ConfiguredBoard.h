#pragma once

#include "BoardFrontEnd.h"
#include "CameraBackend.h"
#include "GenICamCamera.h"
#include "GstBoardBackend.h"
#include "SimulatedBackend.h"

// The board the configuration file asks for: the board front end whose backend is chosen at every
// Open by the file's [board] backend (BackendChoice): the simulated board, the cameras or
// GStreamer sources. A file
// whose backend names no board fails the Open with the choice's code and reason.
class ConfiguredBoard : public BoardFrontEnd {
public:
    explicit ConfiguredBoard(GenICamCamera::Opener opener = GenICamCamera::aravisOpener());
    ~ConfiguredBoard() override;

    // True while the camera backend takes the calls.
    bool usesCameras() const { return &backend() == &m_cameras; }
    // True while the GStreamer backend takes the calls.
    bool usesGStreamer() const { return &backend() == &m_gstreamer; }

private:
    BoardOutcome chooseBackend(const QString& path) override;

    SimulatedBackend m_simulated;
    CameraBackend m_cameras;
    GstBoardBackend m_gstreamer;
};
