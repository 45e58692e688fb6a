#pragma once

#include "CameraBoard.h"
#include "LumoVideo.h"
#include "SimulatedBoard.h"

#include <functional>

// The board the configuration file asks for: at every Open it reads [board] backend and hands
// this and every later call to the simulated board or to the camera board.
class ConfiguredBoard : public LumoVideo {
public:
    explicit ConfiguredBoard(GenICamCamera::Opener opener = GenICamCamera::aravisOpener());
    ~ConfiguredBoard() override;

    void ConfFilePath(const QString& path) override;
    void Open() override;
    void Close() override;
    void GetErrorCode(int32_t& errorCode) override;
    void GetPairFactor(int32_t& pairFactor) override;
    void GetBoardType(int32_t& boardType) override;
    void SelectChannel(int32_t channel) override;
    void GetOffset(int32_t& offset) override;
    void SetOffset(int32_t offset) override;
    void GetExposure(int32_t& microseconds) override;
    void SetExposure(int32_t microseconds) override;
    void SetImageType(int32_t imageType) override;
    void GetBinLevel(int32_t& level) override;
    void SetBinLevel(int32_t level) override;
    void SetChannelMode(int32_t mode) override;
    void SetTriggerMode(int32_t mode) override;
    void Grab() override;
    void AttachImage(int32_t& channel, LumoImage& image) override;
    void SetupImage(int32_t& channel, LumoImage& image) override;

    // True while the camera board answers the calls.
    bool usesCameras() const { return m_active == &m_cameras; }
    const QString& lastReason() const;
    void setReasonSink(std::function<void(const QString&)> sink);

private:
    void report(const QString& reason);
    // Closes the board that is not chosen now; its injected Close failure must not stop the Open.
    void closeQuietly(LumoVideo& board);

    SimulatedBoard m_simulated;
    CameraBoard m_cameras;
    LumoVideo* m_active = &m_simulated;
    std::function<void(const QString&)> m_sink;
    QString m_path;
    QString m_choiceReason;
    // The code of a file whose backend names no board, until the next Open or Grab.
    int32_t m_choiceError = 0;
};
