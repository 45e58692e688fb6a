#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

// The image files one channel replays, decoded once at Open into grey planes of the board's
// size (drawn from the top left, cropped or padded with black), shown in turn, one per grab.
class ReplaySource {
public:
    struct Result {
        int32_t code = 0; // a BoardError open code
        QString reason;
    };

    // pixelBudget is what all channels may still decode; it shrinks by what this channel takes.
    Result load(const QStringList& paths, int32_t width, int32_t height, int64_t& pixelBudget);
    bool isEmpty() const { return m_frames.empty(); }
    // The plane for the n-th grab, replaying from the first image after the last.
    const uint8_t* frame(int64_t n) const;

private:
    static Result decode(const QString& path, int32_t width, int32_t height, std::vector<uint8_t>& plane);

    std::vector<std::vector<uint8_t>> m_frames;
};
