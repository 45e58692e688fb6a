/*
 * Builds the strings that the device set-up shows: titles, failure messages and list entries. The
 * order of the list entries matters, because CaptureSettings sends the chosen position to the
 * device or maps it to channels.
 */
#include "DeviceSetupTexts.h"

#include "NumberFormat.h"
#include "RoundHalfEven.h"

#include <limits>

namespace DeviceSetupTexts {

namespace {

QString pairEntry(int32_t k)
{
    // Widened to 64 bits so that doubling cannot overflow; k = 1 gives "CH2-3".
    return QStringLiteral("CH%1-%2").arg(2 * static_cast<int64_t>(k)).arg(2 * static_cast<int64_t>(k) + 1);
}

} // namespace

QString applicationTitle() { return QStringLiteral("LUMOSample"); }
QString errorTitle() { return QStringLiteral("エラー"); }

QString openFailure(int32_t errorCode)
{
    return QStringLiteral("ビデオデバイスのオープンに失敗しました｡ (") + NumberFormat::plainDecimal(errorCode)
        + QStringLiteral(")");
}

QString grabFailure(int32_t errorCode)
{
    return QStringLiteral("ビデオの取込に失敗しました｡ (") + NumberFormat::plainDecimal(errorCode)
        + QStringLiteral(")");
}

QString boardTypeRefused() { return QStringLiteral("KM3720以外では、本機能は使用できません"); }

QStringList channelEntries(int32_t count, int32_t pairFactor)
{
    QStringList entries;
    for (int32_t c = 0; c < count; ++c)
        entries.append(QStringLiteral("CH") + NumberFormat::plainDecimal(c));
    // The product is a 32-bit one: a result that does not fit is an overflow, and the pair
    // entries are skipped as a failing step would be.
    const int64_t product = static_cast<int64_t>(pairFactor) * count;
    if (product > std::numeric_limits<int32_t>::max() || product < std::numeric_limits<int32_t>::min())
        return entries;
    // Index of the last pair: factor 1 with 4 channels gives 4 / 2 - 1 = 1, hence CH0-1 and CH2-3.
    // A product of 0 gives -1, so the loop adds nothing.
    const int32_t last = roundHalfEven(static_cast<double>(product) / 2.0 - 1.0);
    for (int32_t k = 0; k <= last; ++k)
        entries.append(pairEntry(k));
    return entries;
}

QStringList triggerEntries()
{
    // Positions 0 to 2 are the very values passed to SetTriggerMode, so reordering the texts would
    // select other modes.
    return { QStringLiteral("ノーマル"), QStringLiteral("内部トリガ(SW)"),
        QStringLiteral("外部トリガ(Ext)") };
}

QStringList imageTypeEntries()
{
    // As with the triggers, the position is the value passed to SetImageType.
    return { QStringLiteral("8bitグレイ"), QStringLiteral("1画素1bitで2値化"),
        QStringLiteral("グレイと２値の両方") };
}

QString binLevelText(int32_t level) { return NumberFormat::plainDecimal(level); }

QString offsetText(int32_t offset) { return NumberFormat::signReserving(offset); }

} // namespace DeviceSetupTexts
