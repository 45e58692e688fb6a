/*
 * Formats frame data, level statistics and profile markers into the inspector's Japanese labels.
 * The functions keep no state and work from their arguments. Figures come out as a dash when the
 * pixel count is zero, and that check also guards the percentage division shared by the clipped
 * and white counts.
 */
#include "InspectorTexts.h"

#include "ImageFrame.h"
#include "LevelStatistics.h"

namespace {

const QString kNone = QStringLiteral("-");

// whole must not be 0, which the callers check first; 120 of 307200 gives "0.04%".
QString percent(uint64_t part, uint64_t whole)
{
    return QString::number(100.0 * static_cast<double>(part) / static_cast<double>(whole), 'f', 2)
        + QLatin1Char('%');
}

QString signedNumber(int32_t value)
{
    // QString::number writes the minus sign itself, and 0 stays without a sign.
    return value > 0 ? QStringLiteral("+%1").arg(value) : QString::number(value);
}

} // namespace

QString InspectorTexts::title(int channel) { return QStringLiteral("ヒストグラム CH%1").arg(channel); }

QString InspectorTexts::frameLine(const ImageFrame* frame)
{
    if (!frame)
        return QStringLiteral("画像がありません");
    const QString size = QStringLiteral("%1 x %2 ").arg(frame->width).arg(frame->height);
    switch (frame->content) {
    case ImageContent::Binary:
        return size + QStringLiteral("2値");
    case ImageContent::Both:
        return size + QStringLiteral("グレーと2値");
    // Grey leaves the switch for the return below, so every path returns a text.
    case ImageContent::Grey:
        break;
    }
    return size + QStringLiteral("グレー");
}

QString InspectorTexts::minimum(const LevelStatistics& s)
{
    return s.count == 0 ? kNone : QString::number(s.minimum);
}

QString InspectorTexts::maximum(const LevelStatistics& s)
{
    return s.count == 0 ? kNone : QString::number(s.maximum);
}

QString InspectorTexts::mean(const LevelStatistics& s)
{
    return s.count == 0 ? kNone : QString::number(s.mean, 'f', 2);
}

QString InspectorTexts::deviation(const LevelStatistics& s)
{
    return s.count == 0 ? kNone : QString::number(s.standardDeviation, 'f', 2);
}

QString InspectorTexts::atZero(const LevelStatistics& s) { return countWithShare(s.atZero(), s.count); }

QString InspectorTexts::atFull(const LevelStatistics& s) { return countWithShare(s.atFull(), s.count); }

QString InspectorTexts::white(const LevelStatistics& s, int level, bool binaryOnly)
{
    if (s.count == 0)
        return kNone;
    // For a 1-bit frame a later change of level leaves this figure alone.
    const uint64_t white = binaryOnly ? s.atFull() : s.whiteAt(level);
    // The share goes in first, unlike in countWithShare; its % is followed by a space, so the
    // second arg() does not take it for a place marker.
    return QStringLiteral("%1 (%2)").arg(percent(white, s.count)).arg(white);
}

QString InspectorTexts::whiteLabel(int level, bool binaryOnly)
{
    return binaryOnly ? QStringLiteral("白 (2値画像)") : QStringLiteral("白 (レベル %1 より上)").arg(level);
}

QString InspectorTexts::region(const QRect& pixels)
{
    if (pixels.isEmpty())
        return QStringLiteral("範囲: なし (表示の上を左ボタンでドラッグ、クリックで解除)");
    // QRect::right() is left + width - 1, so a region 10 wide from x 10 reads 10..19.
    return QStringLiteral("範囲: x %1..%2, y %3..%4 (%5 x %6)")
        .arg(pixels.left())
        .arg(pixels.right())
        .arg(pixels.top())
        .arg(pixels.bottom())
        .arg(pixels.width())
        .arg(pixels.height());
}

QString InspectorTexts::histogramOf(bool region)
{
    return region ? QStringLiteral("ヒストグラム: 範囲") : QStringLiteral("ヒストグラム: 画像全体");
}

QString InspectorTexts::profileRow(int32_t row) { return QStringLiteral("Aスコープ: 行 %1").arg(row); }

QString InspectorTexts::marker(
    ProfileMarkers::Which which, std::optional<int32_t> column, std::optional<uint8_t> level)
{
    const QString name = which == ProfileMarkers::Which::A ? QStringLiteral("A") : QStringLiteral("B");
    // A placed marker can still lack a level, when its column lies past the end of a narrower row.
    if (!column || !level)
        return name + QStringLiteral(": -");
    return QStringLiteral("%1: x %2, レベル %3").arg(name).arg(*column).arg(*level);
}

QString InspectorTexts::measure(std::optional<ProfileMarkers::Measure> measure)
{
    if (!measure)
        return QStringLiteral("距離 -, レベル差 -");
    return QStringLiteral("距離 %1 px, レベル差 %2")
        .arg(measure->distance)
        .arg(signedNumber(measure->levelDifference));
}

QString InspectorTexts::countWithShare(uint64_t pixels, uint64_t count)
{
    if (count == 0)
        return kNone;
    return QStringLiteral("%1 (%2)").arg(pixels).arg(percent(pixels, count));
}
