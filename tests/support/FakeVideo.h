#pragma once

#include "CallLog.h"
#include "FailureSet.h"
#include "LumoVideo.h"

#include <QList>
#include <functional>

// A recording capture device: logs every call as "LumoVideo1.Name" or "LumoVideo1.Name(value)",
// answers the Get operations from its public fields, and throws for the operations in failures.
class FakeVideo : public LumoVideo {
public:
    explicit FakeVideo(CallLog& log)
        : m_log(log)
    {
    }

    // What the device reports.
    int32_t openErrorCode = 0;
    int32_t grabErrorCode = 0; // used when grabErrorCodes is empty
    QList<int32_t> grabErrorCodes; // consumed one per Grab, first in first out
    int32_t boardType = 6;
    int32_t pairFactor = 1;
    int32_t binLevel = 128;
    int32_t exposure = 5000;
    int32_t offset = 0;
    // What GetErrorReason gives for a non-zero code; "error N" when left empty.
    QString errorReason;
    FailureSet failures;
    QString confFilePath;
    // Called inside Open, before it fails or succeeds: what the window shows meanwhile.
    std::function<void()> duringOpen;

    void ConfFilePath(const QString& path) override;
    void Open() override;
    void Close() override;
    void GetErrorCode(int32_t& errorCode) override;
    void GetErrorReason(QString& reason) override;
    void GetPairFactor(int32_t& value) override;
    void GetBoardType(int32_t& value) override;
    void SelectChannel(int32_t channel) override;
    void GetOffset(int32_t& value) override;
    void SetOffset(int32_t value) override;
    void GetExposure(int32_t& value) override;
    void SetExposure(int32_t value) override;
    void SetImageType(int32_t value) override;
    void GetBinLevel(int32_t& value) override;
    void SetBinLevel(int32_t value) override;
    void SetChannelMode(int32_t value) override;
    void SetTriggerMode(int32_t value) override;
    void Grab() override;
    void AttachImage(int32_t& channel, LumoImage& image) override;
    void SetupImage(int32_t& channel, LumoImage& image) override;

private:
    void call(const QString& name);
    void call(const QString& name, int32_t value);

    CallLog& m_log;
    int32_t m_errorCode = 0;
};
