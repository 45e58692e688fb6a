/*
 * Turns an .ini file into a CameraConfig: parse() checks the file against keys(), then reads the
 * numbers, then the camera names. The first refusal ends the work and is the one returned, and a
 * half-filled configuration goes back to its defaults.
 */
#include "CameraConfigParser.h"

#include "BoardLimits.h"
#include "CameraError.h"
#include "ConfigError.h"

namespace {

// The chain stops at the first number refused, so refusal describes that one; values read before
// it stay in c until parse() resets it.
bool readNumbers(const IniFile& file, CameraConfig& c, Outcome& refusal)
{
    // An exposure of 0 keeps the exposure the camera has.
    return file.number(u"power_on", u"bin_level", BoardLimits::kBinLevel, c.binLevel, refusal)
        && file.number(u"power_on", u"exposure_us", 0, BoardLimits::kExposureUs.high, c.exposureUs, refusal)
        && file.number(u"power_on", u"offset", BoardLimits::kOffset, c.offset, refusal)
        && file.number(u"timing", u"grab_margin_us", 1000, 5000000, c.grabMarginUs, refusal)
        && file.number(u"timing", u"trigger_timeout_us", 0, 5000000, c.triggerTimeoutUs, refusal);
}

Outcome readCameras(const IniFile& file, CameraConfig& c)
{
    if (const IniFile::Entry* line = file.find(u"cameras", u"trigger_line")) {
        // A missing key keeps the default Line0, but a key without a value is refused.
        if (line->value.isEmpty())
            return file.refuse(
                *line, ConfigError::BadValue, QStringLiteral("[cameras] trigger_line is empty"));
        c.triggerLine = line->value;
    }
    bool any = false;
    for (int slot = 0; slot < BoardLimits::kChannelSlots; ++slot) {
        const IniFile::Entry* id = file.find(u"cameras", QStringLiteral("channel%1").arg(slot));
        if (!id || id->value.isEmpty())
            continue;
        // With one identifier for channel0 and channel2, slot 2 finds it at earlier 0, and the
        // refusal points at channel2's entry.
        for (int earlier = 0; earlier < slot; ++earlier) {
            if (c.cameras[static_cast<size_t>(earlier)] == id->value)
                return file.refuse(*id, CameraError::CameraNamedTwice,
                    QStringLiteral("camera %1 is named for channels %2 and %3")
                        .arg(IniFile::excerpt(id->value))
                        .arg(earlier)
                        .arg(slot));
        }
        c.cameras[static_cast<size_t>(slot)] = id->value;
        any = true;
    }
    if (!any)
        return file.refuseFile(
            CameraError::NoCameraNamed, QStringLiteral("[cameras] names no camera (channel0 .. channel3)"));
    return {};
}

} // namespace

const QSet<QString>& CameraConfigParser::keys()
{
    // A key that the functions above learn to read must be added here too, or check() refuses
    // files that use it.
    static const QSet<QString> kKeys { "board/backend", "cameras/channel0", "cameras/channel1",
        "cameras/channel2", "cameras/channel3", "cameras/trigger_line", "power_on/bin_level",
        "power_on/exposure_us", "power_on/offset", "timing/grab_margin_us", "timing/trigger_timeout_us" };
    return kKeys;
}

Outcome CameraConfigParser::parse(const IniFile& file, CameraConfig& config)
{
    config = CameraConfig();
    Outcome outcome = file.check(keys());
    if (!outcome.failed() && readNumbers(file, config, outcome))
        outcome = readCameras(file, config);
    if (outcome.failed())
        config = CameraConfig();
    return outcome;
}
