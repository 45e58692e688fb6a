#pragma once

#include "BoardLimits.h"
#include "SeriesFileName.h"
#include "SeriesFolder.h"
#include "SidecarLine.h"

#include <QSize>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

// A series lumograb recorded, as its replay needs it: the board it was recorded from, and each
// set with images in order, with its capture times and the files beside the sidecar.
struct RecordedSeries {
    struct Set {
        // The set's number in the sidecar.
        int32_t number = 0;
        // The capture time of its earliest frame, on the recording's monotonic clock.
        int64_t timeUs = 0;
        // How much later than timeUs each channel's frame was captured; 0 for a channel the
        // set's grab did not capture (its file holds what that channel's image held).
        std::array<int64_t, BoardLimits::kChannelSlots> skewUs {};
        // The offset its images were recorded with: they hold the levels after it.
        int32_t offset = 0;
        // Its files' extension ("" or ".bmp").
        QString extension;
    };

    // The sidecar, absolute, and its name without ".jsonl".
    QString sidecar;
    QString stem;
    SeriesFolder folder;
    int32_t boardType = BoardLimits::kFourChannelBoard;
    // The size of every image of the series.
    QSize size;
    // The settings of the sidecar's first line.
    SidecarLine::Settings firstSettings;
    std::vector<Set> sets;
    // The sets whose grab failed (no images): not replayed.
    int64_t failedSets = 0;

    QString imageName(const Set& set, int channel) const
    {
        return SeriesFileName::imageName(stem, channel, set.number, set.extension);
    }
};
