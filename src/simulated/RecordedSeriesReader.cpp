/*
 * Turns a sidecar into the RecordedSeries that a replay uses, stopping at the first problem. read
 * takes the stem and folder from the path and runs a SidecarPass, which hands each line to line();
 * that passes a set with images on to images(), which checks the files and appends the set. The
 * first line fixes the board type, and the first image fixes the size, for all that follow. The
 * pass writes straight into the caller's series, so read empties it again when the pass fails.
 */
#include "RecordedSeriesReader.h"

#include "BoardError.h"
#include "BoundedLineReader.h"
#include "IniFile.h"
#include "SimulatedError.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace {

// Words both the summary note and the notes on changes, so the settings read alike in each.
QString settingsText(const SidecarLine::Settings& s)
{
    return QStringLiteral("channel mode %1, channel %2, trigger mode %3, image type %4, bin level %5, "
                          "exposure %6 us, offset %7")
        .arg(s.channelMode)
        .arg(s.channel)
        .arg(s.triggerMode)
        .arg(s.imageType)
        .arg(s.binLevel)
        .arg(s.exposureUs)
        .arg(s.offset);
}

// One pass over the sidecar's lines, keeping what the replay needs and refusing at the first
// line that does not pass.
class SidecarPass {
public:
    SidecarPass(const QString& path, RecordedSeries& series, QStringList& notes)
        : m_path(path)
        , m_series(series)
        , m_notes(notes)
    {
    }

    Outcome run();
    int changes() const { return m_changes; }

private:
    Outcome line(int64_t number, const QByteArray& text);
    Outcome images(int64_t number, const SidecarLine& line);
    void noteChange(const SidecarLine& line);
    // All three texts go in through one call to arg(), so a "%2" inside the path or the reason is
    // not taken for a place to fill.
    Outcome refuseLine(int64_t number, int32_t code, const QString& what) const
    {
        return { code, QStringLiteral("%1 line %2: %3").arg(m_path, QString::number(number), what) };
    }
    Outcome refuseFile(int32_t code, const QString& what) const
    {
        return { code, QStringLiteral("%1: %2").arg(m_path, what) };
    }

    // These are references, so the path, the series and the notes must outlive the pass. The
    // series must have its stem and folder before run(), because images() builds and inspects file
    // names with them.
    const QString& m_path;
    RecordedSeries& m_series;
    QStringList& m_notes;
    // Lines taken so far, failed sets included; kMaxSets limits this count, not the number of sets
    // kept.
    int64_t m_lines = 0;
    // The set number of the line before, whether or not its grab failed.
    int32_t m_lastSet = 0;
    // The settings of the latest line, so a change is measured from one line to the next and not
    // from the first.
    SidecarLine::Settings m_settings;
    int m_changes = 0;
};

Outcome SidecarPass::run()
{
    const QFileInfo info(m_path);
    if (!info.exists())
        return refuseFile(SimulatedError::SeriesUnreadable, QStringLiteral("the recorded series is missing"));
    // A FIFO would hold Open, a device feed it without end: a regular file only, checked unopened.
    if (!info.isFile())
        return refuseFile(
            SimulatedError::SeriesUnreadable, QStringLiteral("the recorded series is not a regular file"));
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return refuseFile(SimulatedError::SeriesUnreadable,
            QStringLiteral("the recorded series cannot be opened (%1)").arg(file.errorString()));
    BoundedLineReader reader(file, RecordedSeriesReader::kMaxLineBytes);
    QByteArray text;
    for (;;) {
        switch (reader.next(text)) {
        case BoundedLineReader::Result::End:
            // A sidecar with no lines, or with failed sets only, ends here. read relies on this
            // when it takes the first and last set for its summary.
            if (m_series.sets.empty())
                return refuseFile(SimulatedError::SeriesLineRefused,
                    QStringLiteral("the recorded series holds no set with images (%1 lines)").arg(m_lines));
            return {};
        case BoundedLineReader::Result::ReadError:
            return refuseFile(SimulatedError::SeriesUnreadable,
                QStringLiteral("the recorded series could not be read (%1)").arg(file.errorString()));
        case BoundedLineReader::Result::TooLong:
            return refuseLine(reader.lineNumber(), SimulatedError::SeriesLineRefused,
                QStringLiteral("longer than %1 bytes").arg(RecordedSeriesReader::kMaxLineBytes));
        case BoundedLineReader::Result::Line:
            if (Outcome read = line(reader.lineNumber(), text); read.failed())
                return read;
            // Leaves only the switch; the loop goes on to the next line.
            break;
        }
    }
}

Outcome SidecarPass::line(int64_t number, const QByteArray& text)
{
    if (++m_lines > RecordedSeriesReader::kMaxSets)
        return refuseLine(number, SimulatedError::SeriesLineRefused,
            QStringLiteral("more than %1 sets").arg(RecordedSeriesReader::kMaxSets));
    if (text.isEmpty())
        return refuseLine(number, SimulatedError::SeriesLineRefused, QStringLiteral("the line is empty"));
    SidecarLine parsed;
    if (Outcome bad = SidecarLine::parse(text, parsed); bad.failed())
        return refuseLine(number, bad.code, bad.reason);
    // The first line has nothing to be compared with: it supplies the board type and the settings
    // that the later lines are held against.
    if (m_lines == 1) {
        m_series.boardType = parsed.boardType;
        m_series.firstSettings = parsed.settings;
        m_settings = parsed.settings;
    } else {
        if (parsed.set <= m_lastSet)
            return refuseLine(number, SimulatedError::SeriesLineRefused,
                QStringLiteral("set %1 does not follow set %2: set numbers must increase")
                    .arg(parsed.set)
                    .arg(m_lastSet));
        if (parsed.boardType != m_series.boardType)
            return refuseLine(number, SimulatedError::SeriesLineRefused,
                QStringLiteral("board_type %1 differs from the series' %2")
                    .arg(parsed.boardType)
                    .arg(m_series.boardType));
        noteChange(parsed);
    }
    // Done before a failed set returns, so its number counts as used: after a failed set 5 the
    // next line must have at least 6.
    m_lastSet = parsed.set;
    // A failed set is counted, but its file entries are not looked at.
    if (parsed.errorCode != 0) {
        ++m_series.failedSets;
        return {};
    }
    return images(number, parsed);
}

// Checks the image of each channel slot and appends the set only when all of them pass, so
// m_series.sets never holds a half-checked set.
Outcome SidecarPass::images(int64_t number, const SidecarLine& line)
{
    RecordedSeries::Set set;
    set.number = line.set;
    set.offset = line.settings.offset;
    // Every slot's entry is checked, even if the set has no frame for that channel.
    for (int channel = 0; channel < BoardLimits::kChannelSlots; ++channel) {
        const QString& entry = line.files[channel];
        const std::optional<QString> extension
            = SeriesFileName::extensionOf(entry, m_series.stem, channel, line.set);
        if (!extension)
            return refuseLine(number, SimulatedError::SeriesImageRefused,
                QStringLiteral("files[%1] \"%2\" is not channel %1's image of set %3 beside the sidecar (%4)")
                    .arg(channel)
                    .arg(IniFile::excerpt(entry), QString::number(line.set),
                        SeriesFileName::imageName(m_series.stem, channel, line.set, QStringLiteral(".EXT"))));
        // The sets of a series share their extension: one string for all of them.
        set.extension = !m_series.sets.empty() && m_series.sets.back().extension == *extension
            ? m_series.sets.back().extension
            : *extension;
        QSize size;
        if (Outcome bad = m_series.folder.inspect(
                m_series.imageName(set, channel), SimulatedError::SeriesImageRefused, size);
            bad.failed())
            return refuseLine(number, bad.code, bad.reason);
        // The limits are tested only on the series' first image, which is enough because each
        // later one must have exactly its size.
        if (!m_series.size.isValid()) {
            if (size.width() > BoardLimits::kMaxSide || size.height() > BoardLimits::kMaxSide)
                return refuseLine(number, BoardError::ImageTooLarge,
                    QStringLiteral("the images are %1 x %2, larger than %3 x %3")
                        .arg(size.width())
                        .arg(size.height())
                        .arg(BoardLimits::kMaxSide));
            const int32_t channels = BoardLimits::channelCount(m_series.boardType);
            // The product is taken in 64 bits, and reaching the limit is still allowed: four
            // channels of 4096 x 4096 make 67108864 pixels, exactly 64 Mi.
            if (int64_t { size.width() } * size.height() * channels > BoardLimits::kMaxTotalPixels)
                return refuseLine(number, BoardError::ImageTooLarge,
                    QStringLiteral("%1 channels of %2 x %3 exceed %4 pixels in all")
                        .arg(channels)
                        .arg(size.width())
                        .arg(size.height())
                        .arg(BoardLimits::kMaxTotalPixels));
            m_series.size = size;
        } else if (size != m_series.size) {
            return refuseLine(number, SimulatedError::SeriesImageRefused,
                QStringLiteral("%1 is %2 x %3, the series' images are %4 x %5")
                    .arg(m_series.folder.path(m_series.imageName(set, channel)))
                    .arg(size.width())
                    .arg(size.height())
                    .arg(m_series.size.width())
                    .arg(m_series.size.height()));
        }
    }
    // The earliest frame gives the set its time, so no skew is negative: captures at 1000, 1250
    // and 1100 us give timeUs 1000 and skews of 0, 250 and 100. There must be at least one frame,
    // as the iterator found is dereferenced.
    set.timeUs = std::min_element(line.frames.begin(), line.frames.end(), [](const auto& a, const auto& b) {
        return a.captureTimeUs < b.captureTimeUs;
    })->captureTimeUs;
    // The channel is used as an index, so it must lie within the channel slots. Slots without a
    // frame keep their 0.
    for (const SidecarLine::Frame& frame : line.frames)
        set.skewUs[static_cast<size_t>(frame.channel)] = frame.captureTimeUs - set.timeUs;
    m_series.sets.push_back(std::move(set));
    return {};
}

// Settings that change and later return to what they were count as two changes.
void SidecarPass::noteChange(const SidecarLine& line)
{
    if (line.settings == m_settings)
        return;
    m_settings = line.settings;
    // Counted before the test, so the count runs on past the last change noted and read can tell
    // how many were left out.
    if (++m_changes <= RecordedSeriesReader::kMaxSettingChanges)
        m_notes << QStringLiteral("%1: from set %2 recorded with %3")
                       .arg(QFileInfo(m_path).fileName(), QString::number(line.set),
                           settingsText(line.settings));
}

} // namespace

Outcome RecordedSeriesReader::read(const QString& path, RecordedSeries& series, QStringList& notes)
{
    // Whatever the caller's series and notes held is dropped first, so nothing of an earlier read
    // mixes in.
    series = RecordedSeries();
    notes.clear();
    const QFileInfo info(path);
    series.sidecar = path;
    series.folder = SeriesFolder(info.absolutePath());
    const std::optional<QString> stem = SeriesFileName::stemOf(info.fileName());
    if (!stem)
        return { SimulatedError::SeriesUnreadable,
            QStringLiteral("%1: not a lumograb sidecar (NAME.jsonl)").arg(path) };
    series.stem = *stem;
    // The changes gather in a list of their own, because they are to follow two summary notes that
    // can be written only after the pass has counted the sets.
    QStringList changes;
    SidecarPass pass(path, series, changes);
    // A refused series comes back empty rather than with the sets read before the bad line, and
    // without notes.
    if (Outcome read = pass.run(); read.failed()) {
        series = RecordedSeries();
        return read;
    }
    const QString name = info.fileName();
    notes << QStringLiteral("%1: replaying %2 sets of board type %3 at %4 x %5 (sets %6 to %7)%8")
                 .arg(name, QString::number(series.sets.size()), QString::number(series.boardType),
                     QString::number(series.size.width()), QString::number(series.size.height()),
                     QString::number(series.sets.front().number), QString::number(series.sets.back().number),
                     series.failedSets > 0
                         ? QStringLiteral("; %1 failed sets without images skipped").arg(series.failedSets)
                         : QString());
    notes << QStringLiteral("%1: recorded with %2; power-on bin level %3, exposure %4 us, offset %5 from its "
                            "first line")
                 .arg(name, settingsText(series.firstSettings),
                     QString::number(series.firstSettings.binLevel),
                     QString::number(series.firstSettings.exposureUs),
                     QString::number(series.firstSettings.offset));
    notes << changes;
    // Zero or negative when every change has its own note; ten changes against the limit of 8
    // leave 2.
    const qsizetype more = pass.changes() - kMaxSettingChanges;
    if (more > 0)
        notes << QStringLiteral("%1: and %2 more changes of the recorded settings").arg(name).arg(more);
    return {};
}
