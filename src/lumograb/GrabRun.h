#pragma once

#include "GrabComponents.h"
#include "GrabEnvironment.h"
#include "GrabOptions.h"
#include "HeldFrame.h"
#include "SetRecord.h"

struct ImageFrame;

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <memory>

class QTextStream;
class OutputFolder;
class SidecarFile;
class ChannelEvidence;

// One lumograb run against the components: open, check, bind, apply the settings, grab and save,
// or record a series. Grab and save lines (or a series' progress line on a terminal) go to out,
// the one failure line to err; run() never throws.
class GrabRun {
public:
    GrabRun(const GrabComponents& components, QTextStream& out, QTextStream& err,
        GrabEnvironment environment = GrabEnvironment::system());

    // The exit status (GrabExitStatus).
    int run(const GrabOptions& options);

    // The board's settle time between accepting it and binding the images, as in the application.
    static constexpr int kSettleMs = 350;

private:
    void execute(const GrabOptions& options);
    void requireConfig(const QString& path) const;
    void openBoard(const QString& path);
    void checkBoardType();
    void bindImages();
    void applySettings(const GrabOptions& options);
    void grab(int32_t count, bool stats);
    // The frames images holds now that are not those of before: what the last grab published.
    using Frames = std::array<std::shared_ptr<const ImageFrame>, 4>;
    Frames framesNow() const;
    // With --stats: a line per channel the grab captured (each set's frames, a single grab's
    // channels that got a new frame).
    void printStats(int32_t grab, int32_t channel, const LevelStatistics& stats, int32_t level);
    void save(const QString& chosenPath);
    // Start, Grab, GetErrorCode, GetElapsedMs: the application's single grab.
    void timedGrab(int32_t& errorCode, double& elapsedMs);
    // Saves the image to the path; `step` names the save, for its failure (status 7).
    void saveImage(LumoImage& image, const QString& path, QString& step);
    void recordSeries(const GrabOptions& options);
    SetRecord settingsInForce(const GrabOptions& options);
    // The set's timed grab, the frames it published into the captured channels and the state of
    // the channels it was for.
    void grabSet(
        SetRecord& record, const std::array<QString, 4>& sources, ChannelEvidence& evidence, bool stats);
    // A failed set's line; with --keep-going the series goes on, else it ends here (status 6).
    void recordFailedSet(SidecarFile& sidecar, SetRecord& record, bool keepGoing);
    // The failed sets of a series that went on, as its closing words; empty when none failed.
    QString failedSetsSummary(int32_t sets) const;
    // What the writing of a good set did, read once it is finished: the files it put in place,
    // and the step it was at, which names a failure that is not a file system's.
    struct SetWritten {
        QStringList placed;
        QString step;
    };
    // The four files of a set from the held frames, put in place together; the paths, channel 0
    // first.
    QStringList saveSet(const QString& savePath, int32_t set, SetWritten& written);
    // A good set's writing, beside the next set's grab: its files, the folder's sync, its line.
    // It touches the writer, the folder and the sidecar alone, which nothing else does meanwhile.
    void writeSet(const QString& savePath, SetRecord record, OutputFolder& folder, SidecarFile& sidecar,
        SetWritten& written);
    // The record's line, whole and on the disk.
    void writeLine(SidecarFile& sidecar, const SetRecord& record);
    // Ends the series when the folder or the sidecar is no longer where its path points.
    void requireInPlace(const OutputFolder& folder, const SidecarFile& sidecar, const QString& when) const;
    // Sleeps, in steps short enough for a stop signal to be heard, until the monotonic clock
    // reaches the time or a stop is asked for.
    void waitUntil(int64_t timeUs);
    // Ends the run with the signal's status when a stop signal came; when says where the run is
    // ("after set 3").
    void stopIfAsked(const QString& when);
    // Runs a step on the series' files, reporting its failure as a failed write (status 7).
    template <typename Step> void fileStep(const QString& step, const Step& run);
    void closeBoard();
    QString deviceReason() const;
    int fail(int status, const QString& message);

    GrabComponents m_components;
    GrabEnvironment m_environment;
    QTextStream& m_out;
    QTextStream& m_err;
    // What the run is doing, so that a call failing outright can be named.
    QString m_step;
    bool m_open = false;
    int32_t m_channelCount = 0;
    int32_t m_boardType = 0;
    // The number of a series' first set: 1, or one past an earlier series' last with --append.
    int32_t m_firstSet = 1;
    // The sets the series has grabbed so far.
    int32_t m_seriesSets = 0;
    // The sets of a --keep-going series whose grab failed, and the first of them.
    int32_t m_failedSets = 0;
    int32_t m_firstFailedSet = 0;
    int32_t m_firstFailedCode = 0;
    QString m_firstFailedReason;
    // The frames of the set being written, held until it is.
    std::array<HeldFrame, 4> m_held;
};
