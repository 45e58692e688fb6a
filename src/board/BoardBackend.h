#pragma once

#include "ChannelHealth.h"
#include "ImageFrame.h"
#include "Outcome.h"

#include <QSize>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

class IniFile;

// The values the application sets through LumoVideo; Open resets them to the power-on values.
struct BoardSettings {
    int32_t channelMode = 1;
    int32_t channel = 0;
    int32_t triggerMode = 0;
    int32_t imageType = 0;
    int32_t binLevel = 128;
    int32_t exposureUs = 10000;
    int32_t offset = 0;
};

// What an opened backend tells the front end about the board it makes.
struct BoardDescription {
    // 7 is the two-channel board (channels 0 and 1), any other type has four channels.
    int32_t boardType = 6;
    int32_t pairFactor = 1;
    // The power-on values of the settings.
    int32_t binLevel = 128;
    int32_t exposureUs = 10000;
    int32_t offset = 0;
    // What the operator should know of the board just opened (a recorded series' settings), each
    // a line the front end logs (lumo.board, info) after the Open succeeded.
    QStringList notes;
};

// The setting that changed, for backends whose sources take some settings themselves.
enum class BoardSetting { ChannelMode, Channel, TriggerMode, ImageType, BinLevel, Exposure, Offset };

// One channel's capture, and how much of the board's level work its source did itself; the
// front end's software stage (SoftwareStage) does the rest, the same way for every backend.
struct CapturedFrame {
    enum class Levels {
        // Grey levels as the source gave them: the front end applies the offset and cuts the
        // 1-bit plane the image type asks for.
        Raw,
        // Grey levels with the offset applied by the source (a camera's BlackLevel): the front
        // end cuts the 1-bit plane.
        OffsetApplied,
        // The planes the image type asks for, offset and level applied, as a board with its own
        // analogue front end and binarizer makes them (the simulated board).
        Final,
    };
    // Null leaves the channel's image as it is (a channel without a source).
    std::shared_ptr<const ImageFrame> frame;
    Levels levels = Levels::Raw;
};

// One kind of board behind the front end (BoardFrontEnd): the simulated board, GenICam cameras,
// GStreamer sources. The front end owns the LumoVideo contract (states, ranges, refusals, error
// codes and reasons) and the software stage; a backend only opens its sources, names them, and
// captures channels into frames. A failure is a code of the backend's own documented range with
// a reason that names the channel, the source and what happened.
// The front end calls frameSize, apply, capture and grabBoundUs only between a good open and the
// next close, with settings inside their ranges, on the thread that calls LumoVideo.
class BoardBackend {
public:
    virtual ~BoardBackend() = default;

    // Opens the sources the configuration file names. The file is the one the front end read for
    // this Open; the backend checks it against the keys it knows first (IniFile::check), which
    // also gives the reader's refusals. The front end has closed the board before, and closes it
    // again after a failed open, so a backend may leave what it opened to close().
    virtual Outcome open(const IniFile& file, BoardDescription& description) = 0;
    // Releases every source; returns at once, even when a device stopped answering.
    virtual void close() = 0;
    // The frame size of channel slot 0..3 of the open board (a slot without a source included).
    virtual QSize frameSize(int channel) const = 0;
    // What channel slot 0..3 of the open board shows, in a few words for the record of a grab:
    // "pattern", "replay a.png, b.png", "camera 21950123", a GStreamer description; "none" for a
    // slot without a source.
    virtual QString source(int channel) const = 0;
    // What channel slot 0..3's source is doing now: frames received and dropped since the open,
    // the newest frame's capture time, and the state the backend knows (live, stale, lost,
    // reopening), with a few words. The front end adds the failed grabs and what the pictures
    // show. A backend that knows nothing of it reports the defaults.
    virtual ChannelHealth health(int channel) const
    {
        (void)channel;
        return {};
    }
    // A setting changed (any of them, once inside its range; settings holds the new value): the
    // backend hands it to the sources that take it themselves (exposure, black level, trigger
    // mode). A refusal leaves the old value in force on every source; the front end keeps the old
    // value and reports the refusal at the next grab.
    virtual Outcome apply(BoardSetting changed, const BoardSettings& settings)
    {
        (void)changed;
        (void)settings;
        return {};
    }
    // Captures each channel (ascending, each with a bound image) into frames[i] (empty on entry),
    // each frame with its captureTimeUs: grey levels, or the final planes (CapturedFrame); a null
    // frame leaves that channel's image as it is. The front end finishes the frames and publishes
    // them only on success, so a failed capture changes no image. Never returns later than
    // grabBoundUs(settings) after the call.
    virtual Outcome capture(
        const std::vector<int>& channels, const BoardSettings& settings, std::vector<CapturedFrame>& frames)
        = 0;
    // The longest one capture may take with these settings, in microseconds.
    virtual int64_t grabBoundUs(const BoardSettings& settings) const = 0;
    // Called before the front end carries out a LumoVideo call (every call but ConfFilePath and
    // GetErrorReason); a backend that injects failing calls throws ComponentError here. Open is
    // the exception: it is called once the backend has opened (so the file that asks for it is
    // read), with open true. A Close that throws here still releases the board.
    virtual void beforeCall(const char* operation, bool open)
    {
        (void)operation;
        (void)open;
    }
};
