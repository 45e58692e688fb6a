#pragma once

#include "Outcome.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

class LevelTable;

// The image files one channel replays, decoded once at Open into grey planes of the board's
// size (drawn from the top left, cropped or padded with black), shown in turn, one per grab.
// Their 1-bit planes are cut once per image and grey level where they are cut, and copied after.
class ReplaySource {
public:
    // pixelBudget is what all channels may still decode; it shrinks by what this channel takes.
    Outcome load(const QStringList& paths, int32_t width, int32_t height, int64_t& pixelBudget);
    bool isEmpty() const { return m_frames.empty(); }
    // The plane for the n-th grab, replaying from the first image after the last.
    const uint8_t* frame(int64_t n) const;
    // The n-th grab's planes through the level table: grey levels (width x height) and the 1-bit
    // plane, 1 above binLevel (rows of (width + 7) / 8 bytes); either may be null.
    void render(int64_t n, const LevelTable& table, int32_t binLevel, uint8_t* grey, uint8_t* binary);

private:
    static Outcome decode(const QString& path, int32_t width, int32_t height, std::vector<uint8_t>& plane);
    size_t indexOf(int64_t n) const;
    // The raw level above which the table's levels are above binLevel: -1 when all are, 255
    // when none is; nothing when the table does not rise (then each grab binarizes).
    static std::optional<int32_t> rawCut(const LevelTable& table, int32_t binLevel);

    int32_t m_width = 0;
    int32_t m_height = 0;
    std::vector<std::vector<uint8_t>> m_frames;
    // The 1-bit planes cut at raw level m_cut, made when first asked for.
    int32_t m_cut = -2;
    std::vector<std::vector<uint8_t>> m_bits;
    std::vector<uint8_t> m_scratch;
};
