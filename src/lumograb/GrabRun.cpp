#include "GrabRun.h"

#include "BoardTypes.h"
#include "ChannelEvidence.h"
#include "ChannelMapping.h"
#include "ChannelPath.h"
#include "ComponentError.h"
#include "EarlierSidecar.h"
#include "ExposureUnits.h"
#include "FrameStatistics.h"
#include "GrabExitStatus.h"
#include "GrabFailure.h"
#include "ImageFrame.h"
#include "LumoFileAccess.h"
#include "LumoImage.h"
#include "LumoPerformanceCounter.h"
#include "LumoVideo.h"
#include "NumberFormat.h"
#include "OutputFolder.h"
#include "ProgressLine.h"
#include "SeriesNames.h"
#include "SetGrid.h"
#include "SetWriting.h"
#include "SidecarFile.h"
#include "Sleeper.h"
#include "StatsLine.h"
#include "StopSignals.h"

#include <QFileInfo>
#include <QTextStream>
#include <algorithm>
#include <array>
#include <exception>
#include <memory>
#include <optional>

namespace {

QString quoted(const QString& text) { return QLatin1Char('"') + text + QLatin1Char('"'); }

// One arg() pass, so that a description holding "%1" is printed as it stands.
QString failedCall(const QString& step, const ComponentError& error)
{
    return QStringLiteral("%1 failed: %2 (error %3)")
        .arg(step, error.description(), QString::number(error.number()));
}

// Runs a step on the series' files, reporting its failure as a failed write (status 7); `step`
// is set to name it, for that failure and for the run's line when something else is thrown.
template <typename Step> void runFileStep(QString& step, const QString& name, const Step& run)
{
    step = name;
    try {
        run();
    } catch (const ComponentError& error) {
        throw GrabFailure(GrabExitStatus::SaveFailed, failedCall(step, error));
    }
}

} // namespace

// The longest single sleep of a series' wait, so that a stop signal ends the wait soon.
constexpr int64_t kWaitStepUs = 50000;

GrabRun::GrabRun(
    const GrabComponents& components, QTextStream& out, QTextStream& err, GrabEnvironment environment)
    : m_components(components)
    , m_environment(std::move(environment))
    , m_out(out)
    , m_err(err)
{
}

int GrabRun::run(const GrabOptions& options)
{
    try {
        execute(options);
        return GrabExitStatus::Success;
    } catch (const GrabFailure& failure) {
        return fail(failure.status(), failure.message());
    } catch (const ComponentError& error) {
        return fail(GrabExitStatus::ComponentFailed, failedCall(m_step, error));
    } catch (const std::exception& error) {
        return fail(GrabExitStatus::InternalError,
            QStringLiteral("internal error while %1: %2").arg(m_step, QString::fromLocal8Bit(error.what())));
    }
}

void GrabRun::execute(const GrabOptions& options)
{
    requireConfig(options.configPath);
    // Checked before the board is touched: a run that cannot save would grab for nothing.
    if (!options.savePath.isEmpty())
        OutputFolder::require(OutputFolder::of(options.savePath));
    // So is an earlier series' sidecar: a restart that would truncate it is refused at once.
    if (options.isSeries())
        m_firstSet = EarlierSidecar::firstSet(sidecarPath(options.savePath), options.sidecarPolicy);
    openBoard(options.configPath);
    checkBoardType();
    m_components.sleeper.Sleep(kSettleMs);
    bindImages();
    applySettings(options);
    if (options.isSeries()) {
        recordSeries(options);
    } else {
        grab(options.grabs, options.stats);
        if (!options.savePath.isEmpty())
            save(options.savePath);
    }
    closeBoard();
    if (m_failedSets > 0)
        throw GrabFailure(GrabExitStatus::GrabFailed, failedSetsSummary(m_seriesSets));
}

// The board would report a missing file too, but only as a bare code; this names the file.
void GrabRun::requireConfig(const QString& path) const
{
    const QFileInfo file(path);
    if (!file.exists())
        throw GrabFailure(GrabExitStatus::ConfigMissing,
            QStringLiteral("configuration file %1 does not exist").arg(quoted(path)));
    if (!file.isFile() || !file.isReadable())
        throw GrabFailure(GrabExitStatus::ConfigMissing,
            QStringLiteral("configuration file %1 is not a readable file").arg(quoted(path)));
}

void GrabRun::openBoard(const QString& path)
{
    m_step = QStringLiteral("opening the board");
    m_components.video.ConfFilePath(path);
    // From here on the board may hold resources, so every way out closes it.
    m_open = true;
    m_components.video.Open();
    int32_t errorCode = 0;
    m_components.video.GetErrorCode(errorCode);
    if (errorCode != 0) {
        // A board that failed to open is not open: nothing to close.
        m_open = false;
        throw GrabFailure(GrabExitStatus::OpenFailed,
            QStringLiteral("opening the board with %1 failed with error code %2")
                    .arg(quoted(path), NumberFormat::plainDecimal(errorCode))
                + deviceReason());
    }
}

void GrabRun::checkBoardType()
{
    m_step = QStringLiteral("reading the board type");
    int32_t boardType = 0;
    m_components.video.GetBoardType(boardType);
    m_boardType = boardType;
    if (!BoardTypes::isAccepted(boardType))
        throw GrabFailure(GrabExitStatus::BoardRefused,
            QStringLiteral("board type %1 is not a KM3720 (only types 6 and 7 are supported)")
                .arg(NumberFormat::plainDecimal(boardType)));
    m_channelCount = BoardTypes::channelCount(boardType);
}

void GrabRun::bindImages()
{
    for (int32_t channel = 0; channel < static_cast<int32_t>(m_components.images.size()); ++channel) {
        m_step = QStringLiteral("binding image %1").arg(channel);
        LumoImage& image = *m_components.images[static_cast<size_t>(channel)];
        m_components.video.SetupImage(channel, image);
        m_components.video.AttachImage(channel, image);
    }
}

// In the order of the application's controls: channel, trigger, image type, then the sliders.
void GrabRun::applySettings(const GrabOptions& options)
{
    LumoVideo& video = m_components.video;
    if (options.channelPosition) {
        m_step = QStringLiteral("selecting the channel");
        // The position is one of the board's own list, which only the opened board makes known.
        const auto choice = channelChoiceFor(*options.channelPosition, m_channelCount);
        if (!choice)
            throw GrabFailure(GrabExitStatus::BadArguments,
                QStringLiteral("--channel %1 names no entry of a %2-channel board's channel list")
                    .arg(QString::number(*options.channelPosition), QString::number(m_channelCount)));
        video.SetChannelMode(choice->mode);
        video.SelectChannel(choice->channel);
    }
    if (options.triggerMode) {
        m_step = QStringLiteral("setting the trigger mode");
        video.SetTriggerMode(*options.triggerMode);
    }
    if (options.imageType) {
        m_step = QStringLiteral("setting the image type");
        video.SetImageType(*options.imageType);
    }
    if (options.binLevel) {
        m_step = QStringLiteral("setting the binarization level");
        video.SetBinLevel(*options.binLevel);
    }
    if (options.exposureMs) {
        m_step = QStringLiteral("setting the exposure");
        video.SetExposure(exposureMicroseconds(*options.exposureMs));
    }
    if (options.offset) {
        m_step = QStringLiteral("setting the offset");
        video.SetOffset(*options.offset);
    }
}

// Timed as the application's single grab: the span covers the grab and the error-code read.
void GrabRun::timedGrab(int32_t& errorCode, double& elapsedMs)
{
    errorCode = 0;
    elapsedMs = 0.0;
    m_components.counter.Start();
    m_components.video.Grab();
    m_components.video.GetErrorCode(errorCode);
    m_components.counter.GetElapsedMs(elapsedMs);
}

GrabRun::Frames GrabRun::framesNow() const
{
    Frames frames;
    for (size_t i = 0; i < frames.size(); ++i)
        frames[i] = m_components.images[i]->frame();
    return frames;
}

void GrabRun::printStats(int32_t grab, int32_t channel, const LevelStatistics& stats, int32_t level)
{
    m_out << StatsLine::text(grab, channel, stats, level) << Qt::endl;
}

// The first grab error ends the run, as it halts the application's continuous grabbing.
void GrabRun::grab(int32_t count, bool stats)
{
    int32_t level = 0;
    if (stats) {
        m_step = QStringLiteral("reading the binarization level");
        m_components.video.GetBinLevel(level);
    }
    for (int32_t n = 1; n <= count; ++n) {
        stopIfAsked(
            n == 1 ? QStringLiteral("before the first grab") : QStringLiteral("after grab %1").arg(n - 1));
        m_step = QStringLiteral("grab %1").arg(n);
        int32_t errorCode = 0;
        double elapsedMs = 0.0;
        const Frames before = framesNow();
        timedGrab(errorCode, elapsedMs);
        m_out << QStringLiteral("grab %1: error code %2, %3")
                     .arg(QString::number(n), NumberFormat::plainDecimal(errorCode),
                         NumberFormat::grabTime(elapsedMs))
              << Qt::endl;
        if (errorCode != 0)
            throw GrabFailure(GrabExitStatus::GrabFailed,
                QStringLiteral("grab %1 of %2 failed with error code %3")
                        .arg(
                            QString::number(n), QString::number(count), NumberFormat::plainDecimal(errorCode))
                    + deviceReason());
        if (!stats)
            continue;
        const Frames after = framesNow();
        for (size_t i = 0; i < after.size(); ++i)
            if (after[i] && after[i] != before[i])
                printStats(n, static_cast<int32_t>(i), FrameStatistics::of(*after[i]), level);
    }
}

void GrabRun::saveImage(LumoImage& image, const QString& path, QString& step)
{
    runFileStep(step, QStringLiteral("saving %1").arg(quoted(path)), [&] {
        m_components.writer.FilePath(path);
        m_components.writer.SaveImage(image);
    });
}

// Files already written stay when a later one fails; the rest are not attempted.
void GrabRun::save(const QString& chosenPath)
{
    for (int channel = 0; channel < static_cast<int>(m_components.images.size()); ++channel) {
        const QString path = channelFilePath(chosenPath, channel);
        saveImage(*m_components.images[static_cast<size_t>(channel)], path, m_step);
        m_out << QStringLiteral("saved %1").arg(path) << Qt::endl;
    }
}

// What the sidecar records of the settings: those sent, else the values the board opened with
// (channel mode 1 with channel 0, trigger mode 0, image type 0); the three slider values as the
// board gives them back.
SetRecord GrabRun::settingsInForce(const GrabOptions& options)
{
    m_step = QStringLiteral("reading the settings");
    SetRecord record;
    record.boardType = m_boardType;
    if (options.channelPosition) {
        if (const auto choice = channelChoiceFor(*options.channelPosition, m_channelCount)) {
            record.channelMode = choice->mode;
            record.channel = choice->channel;
        }
    }
    record.triggerMode = options.triggerMode.value_or(0);
    record.imageType = options.imageType.value_or(0);
    m_components.video.GetBinLevel(record.binLevel);
    m_components.video.GetExposure(record.exposureUs);
    m_components.video.GetOffset(record.offset);
    return record;
}

void GrabRun::waitUntil(int64_t timeUs)
{
    for (;;) {
        const int64_t leftUs = timeUs - m_environment.monotonicUs();
        if (leftUs <= 0 || m_environment.stopSignal() != 0)
            return;
        m_components.sleeper.SleepUs(std::min(kWaitStepUs, leftUs));
    }
}

void GrabRun::stopIfAsked(const QString& when)
{
    const int signal = m_environment.stopSignal();
    if (signal != 0)
        throw GrabFailure(GrabExitStatus::stoppedBy(signal),
            QStringLiteral("interrupted %1 (%2); every file and sidecar line written is complete")
                .arg(when, StopSignals::name(signal)));
}

template <typename Step> void GrabRun::fileStep(const QString& step, const Step& run)
{
    runFileStep(m_step, step, run);
}

void GrabRun::requireInPlace(
    const OutputFolder& folder, const SidecarFile& sidecar, const QString& when) const
{
    const auto require = [&when](const QString& what, const QString& why) {
        if (!why.isEmpty())
            throw GrabFailure(GrabExitStatus::SaveFailed,
                QStringLiteral("%1 %2 while the series ran; stopped %3").arg(what, why, when));
    };
    // The folder first: when it went, the sidecar went with it.
    require(QStringLiteral("the folder %1 of --save").arg(quoted(folder.path())), folder.whyGone());
    require(QStringLiteral("the sidecar %1").arg(quoted(sidecar.path())), sidecar.whyGone());
}

void GrabRun::grabSet(
    SetRecord& record, const std::array<QString, 4>& sources, ChannelEvidence& evidence, bool stats)
{
    const Frames before = framesNow();
    timedGrab(record.errorCode, record.grabTimeMs);
    // The moment the frames were handed over, on the clock they are stamped with.
    const int64_t grabbedUs = m_environment.monotonicUs();
    if (record.errorCode != 0 && m_components.deviceReason)
        record.reason = m_components.deviceReason();
    record.channels = evidence.take();
    // The board publishes new frames into the captured channels alone.
    for (size_t i = 0; i < before.size(); ++i) {
        const auto frame = m_components.images[i]->frame();
        if (frame && frame != before[i]) {
            SetRecord::Frame entry { static_cast<int32_t>(i), frame->captureTimeUs, sources[i],
                static_cast<double>(grabbedUs - frame->captureTimeUs) / 1000.0, std::nullopt, 0 };
            if (stats) {
                entry.stats = FrameStatistics::of(*frame);
                entry.statsLevel = record.binLevel;
            }
            record.frames.append(entry);
        }
    }
}

void GrabRun::recordFailedSet(SidecarFile& sidecar, SetRecord& record, bool keepGoing)
{
    const QString failure
        = QStringLiteral("set %1 failed with error code %2")
              .arg(QString::number(record.set), NumberFormat::plainDecimal(record.errorCode))
        + (record.reason.isEmpty() ? QString() : QStringLiteral(": ") + record.reason);
    if (keepGoing) {
        // A file system failure ends the run all the same: later lines would have nowhere to go.
        writeLine(sidecar, record);
        if (m_failedSets++ == 0) {
            m_firstFailedSet = record.set;
            m_firstFailedCode = record.errorCode;
            m_firstFailedReason = record.reason;
        }
        return;
    }
    try {
        writeLine(sidecar, record);
    } catch (const GrabFailure& lineFailure) {
        throw GrabFailure(
            GrabExitStatus::GrabFailed, failure + QStringLiteral("; then ") + lineFailure.message());
    }
    throw GrabFailure(GrabExitStatus::GrabFailed, failure);
}

QString GrabRun::failedSetsSummary(int32_t sets) const
{
    if (m_failedSets == 0)
        return QString();
    return QStringLiteral("%1 of %2 sets failed, the first set %3 with error code %4%5; the sidecar's lines "
                          "of the failed sets give each code and reason")
        .arg(QString::number(m_failedSets), QString::number(sets), QString::number(m_firstFailedSet),
            NumberFormat::plainDecimal(m_firstFailedCode),
            m_firstFailedReason.isEmpty() ? QString()
                                          : QStringLiteral(" (") + m_firstFailedReason + QLatin1Char(')'));
}

QStringList GrabRun::saveSet(const QString& savePath, int32_t set, SetWritten& written)
{
    QStringList paths;
    m_components.writer.BeginSet();
    for (size_t channel = 0; channel < m_held.size(); ++channel) {
        const QString path = seriesFilePath(savePath, static_cast<int>(channel), set);
        try {
            saveImage(m_held[channel], path, written.step);
        } catch (const GrabFailure&) {
            // The files written before the failing one are put in place, as a single save keeps
            // them; no sidecar line names them.
            try {
                m_components.writer.EndSet();
                written.placed = paths;
            } catch (const ComponentError&) {
                // The failing write is the one to report.
            }
            throw;
        }
        paths.append(path);
    }
    runFileStep(written.step, QStringLiteral("putting the files of set %1 in place").arg(set),
        [this] { m_components.writer.EndSet(); });
    written.placed = paths;
    return paths;
}

void GrabRun::writeSet(const QString& savePath, SetRecord record, OutputFolder& folder, SidecarFile& sidecar,
    SetWritten& written)
{
    record.files = saveSet(savePath, record.set, written);
    runFileStep(written.step, QStringLiteral("syncing the folder"), [&] { folder.sync(); });
    runFileStep(written.step, QStringLiteral("writing the sidecar"), [&] { sidecar.append(record); });
    runFileStep(written.step, QStringLiteral("syncing the sidecar"), [&] { sidecar.sync(); });
}

void GrabRun::writeLine(SidecarFile& sidecar, const SetRecord& record)
{
    fileStep(QStringLiteral("writing the sidecar"), [&] { sidecar.append(record); });
    fileStep(QStringLiteral("syncing the sidecar"), [&] { sidecar.sync(); });
}

// One set per pass: a timed grab, its four numbered files, then its sidecar line, so that a line
// stands only for files that are whole. A failed grab gets its line too, and ends the series
// unless --keep-going asks it to go on. What a set has written is on the disk before its line is:
// the files' data and names (the writer's sync, then the folder's), then the line; so after a
// power cut every line that survived names files that did.
// A good set's writing goes on while the next set is grabbed (SetWriting), from the frames held
// for it; it is finished before anything of the next set is printed or recorded, and before the
// series ends or stops, so that the lines, the output and every failure come in the order of sets
// written one after the other.
void GrabRun::recordSeries(const GrabOptions& options)
{
    const SetRecord settings = settingsInForce(options);
    std::array<QString, 4> sources;
    for (size_t i = 0; i < sources.size() && m_components.channelSource; ++i)
        sources[i] = m_components.channelSource(static_cast<int32_t>(i));
    std::optional<OutputFolder> folder;
    fileStep(
        QStringLiteral("opening the folder"), [&] { folder.emplace(OutputFolder::of(options.savePath)); });
    std::optional<SidecarFile> sidecar;
    fileStep(QStringLiteral("creating the sidecar"),
        [&] { sidecar.emplace(sidecarPath(options.savePath), options.sidecarPolicy); });
    fileStep(QStringLiteral("syncing the folder"), [&] { folder->sync(); });
    // The statistics' lines take the place of the progress line.
    std::optional<ProgressLine> progress;
    if (m_environment.outputIsTerminal && !options.stats)
        progress.emplace(m_out);
    // A failure line on standard error starts on a line of its own.
    const auto endProgress = [&progress] {
        if (progress)
            progress->finish();
    };
    ChannelEvidence evidence(m_components.channelHealth,
        ChannelEvidence::grabbedBy(settings.channelMode, settings.channel), sources);

    const int64_t startUs = m_environment.monotonicUs();
    const std::optional<int64_t> endUs = options.forSeconds
        ? std::optional<int64_t>(startUs + int64_t { *options.forSeconds } * 1000000)
        : std::nullopt;
    SetGrid grid(startUs, int64_t { options.everyMs } * 1000);
    // Sets are numbered on from an earlier series' with --append, so that their files get names of
    // their own too.
    const int32_t lastSet = m_firstSet - 1;
    int32_t set = lastSet;
    SetWritten written;
    SetWriting writing(m_environment.setWriting);
    // The set being written, waited for; the files it put in place are printed, then what it
    // threw is thrown on.
    const auto finishWriting = [&] {
        if (!writing.pending())
            return;
        std::exception_ptr failure;
        try {
            writing.finish();
        } catch (...) {
            failure = std::current_exception();
            m_step = written.step;
        }
        for (HeldFrame& held : m_held)
            held.setFrame(nullptr);
        if (!progress)
            for (const QString& path : std::as_const(written.placed))
                m_out << QStringLiteral("saved %1").arg(path) << Qt::endl;
        written = SetWritten();
        if (failure)
            std::rethrow_exception(failure);
    };
    try {
        while (!options.seriesSets || set - lastSet < *options.seriesSets) {
            if (set > lastSet && options.everyMs > 0)
                waitUntil(endUs ? std::min(*endUs, grid.nextSlotUs()) : grid.nextSlotUs());
            const QString when = set == lastSet ? QStringLiteral("before the first set")
                                                : QStringLiteral("after set %1").arg(set);
            // The set being written overlaps the next grab, unless it is done already or the
            // series ends here.
            if (writing.ended() || m_environment.stopSignal() != 0
                || (endUs && m_environment.monotonicUs() >= *endUs)) {
                finishWriting();
                requireInPlace(*folder, *sidecar, when);
            }
            stopIfAsked(when);
            if (endUs && m_environment.monotonicUs() >= *endUs)
                break;
            ++set;
            m_step = QStringLiteral("set %1").arg(set);
            SetRecord record = settings;
            record.set = set;
            record.missedSlots = grid.take(m_environment.monotonicUs());
            record.wallClockUs = m_environment.wallClockUs();
            try {
                grabSet(record, sources, evidence, options.stats);
            } catch (...) {
                // The set before failing to be written is what would have ended the run first.
                finishWriting();
                throw;
            }
            if (writing.pending()) {
                finishWriting();
                requireInPlace(*folder, *sidecar, when);
                m_step = QStringLiteral("set %1").arg(set);
            }
            // Counted once the set before is written, whose failure counts the sets up to it.
            m_seriesSets = set - lastSet;
            const QString grabLine
                = QStringLiteral("grab %1: error code %2, %3")
                      .arg(QString::number(set), NumberFormat::plainDecimal(record.errorCode),
                          NumberFormat::grabTime(record.grabTimeMs));
            if (!progress)
                m_out << grabLine << Qt::endl;
            for (const SetRecord::Frame& frame : std::as_const(record.frames))
                if (frame.stats)
                    printStats(set, frame.channel, *frame.stats, frame.statsLevel);
            if (record.errorCode != 0) {
                recordFailedSet(*sidecar, record, options.keepGoing);
            } else {
                for (size_t i = 0; i < m_held.size(); ++i)
                    m_held[i].setFrame(m_components.images[i]->frame());
                writing.start([this, &options, &folder, &sidecar, &written, record] {
                    writeSet(options.savePath, record, *folder, *sidecar, written);
                });
            }
            if (progress)
                progress->update(
                    QStringLiteral("set %1%2: %3, %4 s")
                        .arg(QString::number(set),
                            options.seriesSets ? QStringLiteral(" of %1").arg(lastSet + *options.seriesSets)
                                               : QString(),
                            grabLine.mid(grabLine.indexOf(QLatin1Char(':')) + 2),
                            QString::number(
                                static_cast<double>(m_environment.monotonicUs() - startUs) / 1e6, 'f', 1)));
        }
        finishWriting();
        // The last set's line is as lost as any other when the sidecar went meanwhile.
        requireInPlace(*folder, *sidecar, QStringLiteral("after set %1").arg(set));
    } catch (const GrabFailure& failure) {
        endProgress();
        // The sets that failed before are as much the operator's business as what ended the run.
        if (m_failedSets == 0 || failure.status() == GrabExitStatus::GrabFailed)
            throw;
        const QString earlier = failedSetsSummary(m_seriesSets);
        m_failedSets = 0;
        throw GrabFailure(failure.status(), failure.message() + QStringLiteral("; before that ") + earlier);
    } catch (...) {
        endProgress();
        throw;
    }
    endProgress();
    const int32_t sets = set - lastSet;
    m_out
        << QStringLiteral("recorded %1 sets%2%3, sidecar %4")
               .arg(QString::number(sets),
                   lastSet > 0 && sets > 0
                       ? QStringLiteral(" (%1 to %2)").arg(QString::number(m_firstSet), QString::number(set))
                       : QString(),
                   m_failedSets > 0 ? QStringLiteral(", %1 of them failed").arg(m_failedSets) : QString(),
                   sidecar->path())
        << Qt::endl;
}

// ": " and the board's reason, or nothing when it gave none.
QString GrabRun::deviceReason() const
{
    const QString reason = m_components.deviceReason ? m_components.deviceReason() : QString();
    return reason.isEmpty() ? QString() : QStringLiteral(": ") + reason;
}

// On the way out of a good run a failing Close is reported like any failing call.
void GrabRun::closeBoard()
{
    m_step = QStringLiteral("closing the board");
    m_open = false;
    m_components.video.Close();
}

// The first failure is the one reported; closing after it is best effort.
int GrabRun::fail(int status, const QString& message)
{
    if (m_open) {
        m_open = false;
        try {
            m_components.video.Close();
        } catch (const std::exception&) {
            // The failure already caught is the one the operator needs to see.
        }
    }
    m_err << QStringLiteral("lumograb: ") << message << Qt::endl;
    return status;
}
