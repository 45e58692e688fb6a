#pragma once

#include "Outcome.h"
#include "RecordedSeries.h"

#include <QString>
#include <QStringList>
#include <cstdint>

// Reads a lumograb sidecar (docs/lumograb.md, "Series") for its replay and checks everything the
// replay will read (docs/board-config.md, "[replay]"). The sidecar is untrusted: it is read line
// by line, each at most kMaxLineBytes, at most kMaxSets lines, and every line and every image it
// names must pass or the series is refused, the reason naming the sidecar's line:
//   112 the sidecar missing, not a regular file, or unreadable;
//   113 a line longer than kMaxLineBytes, empty, not a JSON object, a field the replay reads
//       missing or outside its range, a set number not above the line before's, a board type
//       other than the first line's, more than kMaxSets lines, or no set with images at all;
//   114 a file that is not lumograb's name for its set and channel beside the sidecar, missing,
//       not a regular file, leading outside the sidecar's folder, not a readable image, or of
//       another size than the series' first image;
//   108 images above 8192 per side, or the board's channels of them above 64 Mi pixels.
// Every image's size is read from its header; none is decoded.
class RecordedSeriesReader {
public:
    static constexpr qsizetype kMaxLineBytes = qsizetype { 64 } * 1024;
    static constexpr int64_t kMaxSets = 100000;
    // How many changes of the recorded settings along the series the notes list one by one.
    static constexpr int kMaxSettingChanges = 8;

    // The series of the sidecar at path (absolute); notes gets what Open logs of the recording.
    static Outcome read(const QString& path, RecordedSeries& series, QStringList& notes);
};
