#pragma once

#include "CameraConfig.h"
#include "GenICamCamera.h"
#include "LumoVideo.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

// The board made of GenICam cameras, one per channel, configured by an .ini file with
// [board] backend=aravis (docs/board-config.md). It answers every call in every state as the
// simulated board does; every camera fault becomes an error code (docs/error-codes.md), and a
// grab waits at most the exposure plus a margin (plus the trigger timeout in external mode).
class CameraBoard : public LumoVideo {
public:
    explicit CameraBoard(GenICamCamera::Opener opener = GenICamCamera::aravisOpener());
    ~CameraBoard() override;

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
    // The board keeps a reference to the image until Close, a reopen or its own destruction.
    void AttachImage(int32_t& channel, LumoImage& image) override;
    void SetupImage(int32_t& channel, LumoImage& image) override;

    bool isOpen() const { return m_open; }
    const QString& lastReason() const { return m_lastReason; }
    void setReasonSink(std::function<void(const QString&)> sink) { m_sink = std::move(sink); }

private:
    struct Settings {
        int32_t channelMode = 1;
        int32_t channel = 0;
        int32_t triggerMode = 0;
        int32_t imageType = 0;
        int32_t binLevel = 128;
        int32_t exposureUs = 10000;
        int32_t offset = 0;
    };
    struct Capture {
        int channel;
        GenICamCamera* camera;
    };

    void report(const QString& reason);
    bool requireOpen(const char* operation);
    bool inRange(const char* operation, int32_t value, int32_t low, int32_t high, int32_t kept);
    // Remembers a camera's refusal so that the next grab reports it instead of a wrong image.
    void refused(const GenICamCamera& camera, const QString& reason);
    int32_t openWith(const QString& path);
    int32_t applyPowerOn();
    void release();
    int32_t grabOnce();
    int32_t captureAll(const std::vector<Capture>& captures);
    int32_t timeoutCode(GenICamCamera& camera) const;
    // A camera known to be gone fails the grab at once instead of being waited for.
    bool unavailable(const GenICamCamera& camera) const;
    std::vector<Capture> captures(const std::vector<int>& channels) const;

    GenICamCamera::Opener m_opener;
    std::function<void(const QString&)> m_sink;
    QString m_path;
    QString m_lastReason;
    bool m_open = false;
    int32_t m_errorCode = 0;
    int32_t m_pendingError = 0;
    CameraConfig m_config;
    Settings m_settings;
    std::array<std::unique_ptr<GenICamCamera>, CameraConfig::kChannelSlots> m_cameras;
    std::array<LumoImage*, CameraConfig::kChannelSlots> m_bound {};
};
