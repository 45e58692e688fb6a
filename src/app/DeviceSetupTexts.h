#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

// The texts and number conversions of the device set-up: list entries, messages and the values
// the level and offset sliders and their text boxes receive from the device (the exposure's are in
// ExposureUnits).
namespace DeviceSetupTexts {

// The application's title, which captions the board-type message.
QString applicationTitle();
QString errorTitle();
QString openFailure(int32_t errorCode);
QString grabFailure(int32_t errorCode);
QString boardTypeRefused();

// "CH0" .. one per channel, then the pair entries "CH0-1", "CH2-3", ... (pair factor x channel
// count / 2 of them; none for a pair factor of 0 or below, or when that product overflows).
QStringList channelEntries(int32_t channelCount, int32_t pairFactor);
QStringList triggerEntries();
QStringList imageTypeEntries();

// The binarization level as written at set-up: plain decimal ("128").
QString binLevelText(int32_t level);
// The offset in the sign-reserving form (" 0", "-12").
QString offsetText(int32_t offset);

} // namespace DeviceSetupTexts
