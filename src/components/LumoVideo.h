#pragma once

#include <QString>
#include <cstdint>

class LumoImage;

// The capture device (board). Device failures are reported through GetErrorCode; a call that
// fails outright throws ComponentError. Every call is accepted in every state.
class LumoVideo {
public:
    virtual ~LumoVideo() = default;

    // Full path of the .ini file that the next Open reads.
    virtual void ConfFilePath(const QString& path) = 0;
    // Opens (or reopens) the board as the file says; outcome via GetErrorCode.
    virtual void Open() = 0;
    // Releases the board; nothing on a closed board.
    virtual void Close() = 0;
    // 0 after a good Open or Grab, else the error code of the last Open or Grab.
    virtual void GetErrorCode(int32_t& errorCode) = 0;
    // The reason in words for the code GetErrorCode gives (which channel, which source or camera,
    // what happened), for the operator and the log; empty when the code is 0.
    virtual void GetErrorReason(QString& reason) = 0;
    // Times the channel count, halved: the number of channel pairs.
    virtual void GetPairFactor(int32_t& pairFactor) = 0;
    // 6 four-channel board, 7 two-channel board.
    virtual void GetBoardType(int32_t& boardType) = 0;
    // One-channel mode: channel 0..3; pair mode: first channel of the pair, 0 or 2.
    virtual void SelectChannel(int32_t channel) = 0;
    virtual void GetOffset(int32_t& offset) = 0;
    virtual void SetOffset(int32_t offset) = 0;
    // Exposure in microseconds.
    virtual void GetExposure(int32_t& microseconds) = 0;
    virtual void SetExposure(int32_t microseconds) = 0;
    // 0 8-bit grey, 1 binarized 1 bit per pixel, 2 both.
    virtual void SetImageType(int32_t imageType) = 0;
    virtual void GetBinLevel(int32_t& level) = 0;
    virtual void SetBinLevel(int32_t level) = 0;
    // 1 one channel, 2 a channel pair.
    virtual void SetChannelMode(int32_t mode) = 0;
    // 0 normal, 1 internal (software) trigger, 2 external trigger.
    virtual void SetTriggerMode(int32_t mode) = 0;
    // Returns when the bound images of the captured channels hold the new capture.
    virtual void Grab() = 0;
    // Second binding of an image to a channel (the index is passed by reference, left unchanged).
    virtual void AttachImage(int32_t& channel, LumoImage& image) = 0;
    // First binding of an image to a channel: sizes it for the board.
    virtual void SetupImage(int32_t& channel, LumoImage& image) = 0;
};
