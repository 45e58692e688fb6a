#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

// The texts and number conversions of the device set-up: list entries, messages and the values
// the three sliders and their text boxes receive from the device.
namespace DeviceSetupTexts {

// The application's title, which captions the board-type message.
QString applicationTitle();
QString errorTitle();
QString openFailure(int32_t errorCode);
QString grabFailure(int32_t errorCode);
QString boardTypeRefused();

// True for the two board types the application knows (6 and 7).
bool isAcceptedBoardType(int32_t boardType);
// 4 for board type 6, 2 for board type 7, 0 for any other.
int32_t channelCount(int32_t boardType);
// "CH0" .. one per channel, then the pair entries "CH0-1", "CH2-3", ... (pair factor x channel
// count / 2 of them; none for a pair factor of 0 or below, or when that product overflows).
QStringList channelEntries(int32_t channelCount, int32_t pairFactor);
QStringList triggerEntries();
QStringList imageTypeEntries();

// Exposure in microseconds to whole milliseconds, rounding to nearest with ties to even.
int32_t exposureSliderValue(int32_t microseconds);
// Exposure in microseconds as milliseconds in the sign-reserving form (" 2.5").
QString exposureText(int32_t microseconds);
// The binarization level as written at set-up: plain decimal ("128").
QString binLevelText(int32_t level);
// The offset in the sign-reserving form (" 0", "-12").
QString offsetText(int32_t offset);

} // namespace DeviceSetupTexts
