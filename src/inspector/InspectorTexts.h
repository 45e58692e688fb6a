#pragma once

#include "ProfileMarkers.h"

#include <QRect>
#include <QString>
#include <cstdint>
#include <optional>

struct ImageFrame;
struct LevelStatistics;

// Every text the inspector shows. A figure of no pixels (no frame, a region off the image) is "-".
class InspectorTexts {
public:
    // "ヒストグラム CH0"
    static QString title(int channel);
    // What the display holds: "640 x 480 グレー", "2値", "グレーと2値", or that it holds nothing.
    static QString frameLine(const ImageFrame* frame);

    // Levels as whole numbers; the mean and the standard deviation with two decimals.
    static QString minimum(const LevelStatistics& s);
    static QString maximum(const LevelStatistics& s);
    static QString mean(const LevelStatistics& s);
    static QString deviation(const LevelStatistics& s);
    // The clipped pixels with their share: "120 (0.04%)".
    static QString atZero(const LevelStatistics& s);
    static QString atFull(const LevelStatistics& s);
    // The share the 1-bit image makes white, with the pixels: "45.21% (138880)". The pixels above
    // the level of a grey frame; the white pixels themselves of a frame that is 1-bit only, which
    // the board cut at the level in force when it was grabbed.
    static QString white(const LevelStatistics& s, int level, bool binaryOnly);
    static QString whiteLabel(int level, bool binaryOnly);

    // The marked region in image pixels, both ends included, or how to mark one.
    static QString region(const QRect& pixels);
    static QString histogramOf(bool region);

    static QString profileRow(int32_t row);
    // "A: x 100, レベル 50", "A: -" while it is not on the row.
    static QString marker(
        ProfileMarkers::Which which, std::optional<int32_t> column, std::optional<uint8_t> level);
    // "距離 100 px, レベル差 +130"
    static QString measure(std::optional<ProfileMarkers::Measure> measure);

private:
    static QString countWithShare(uint64_t pixels, uint64_t count);
};
