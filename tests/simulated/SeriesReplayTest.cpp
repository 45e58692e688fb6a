#include "BoardLog.h"
#include "ImageFrame.h"
#include "SeriesWriter.h"
#include "SimulatedError.h"
#include "SimulatedRig.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

namespace {

// The frame's grey plane row by row against the image's.
bool sameLevels(const std::shared_ptr<const ImageFrame>& frame, const QImage& image)
{
    if (!frame || !frame->hasGrey() || frame->width != image.width() || frame->height != image.height())
        return false;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (frame->level(x, y) != image.pixelColor(x, y).red())
                return false;
    return true;
}

// Catches channels swapped, a set skipped or shown twice, a set's files shown for another's, and
// a capture that fills channels the grab was not for.
TEST(SeriesReplay, EachChannelShowsItsOwnFilesSetAfterSet)
{
    SimulatedRig rig;
    const SeriesWriter series(rig.folder);
    series.writeSidecar(series.evenSets(3, 40000));
    ASSERT_EQ(rig.open(SeriesWriter::ini()), 0) << rig.said();
    rig.bindAll();
    ASSERT_EQ(rig.grab(1, 2), 0) << rig.said();
    EXPECT_TRUE(sameLevels(rig.frame(2), series.image(1, 2)));
    EXPECT_EQ(rig.frame(0)->captureTimeUs, 0) << "channel 0 was not grabbed";
    ASSERT_EQ(rig.grab(2, 0), 0) << rig.said();
    EXPECT_TRUE(sameLevels(rig.frame(0), series.image(2, 0)));
    EXPECT_TRUE(sameLevels(rig.frame(1), series.image(2, 1)));
    ASSERT_EQ(rig.grab(1, 3), 0) << rig.said();
    EXPECT_TRUE(sameLevels(rig.frame(3), series.image(3, 3)));
    EXPECT_TRUE(sameLevels(rig.frame(2), series.image(1, 2))) << "channel 2 was not grabbed again";
    EXPECT_EQ(rig.board.channelSource(1), QStringLiteral("series s.jsonl"));
}

// Catches a board that keeps the file's defaults instead of the recording's type, size and first
// line's settings, and recorded settings that never reach the log.
TEST(SeriesReplay, TheRecordingGivesTheBoardAndItsSettingsAreLogged)
{
    SimulatedRig rig;
    const SeriesWriter series(rig.folder, { 5, 3 });
    QList<QJsonObject> lines = series.evenSets(3, 40000);
    for (QJsonObject& line : lines) {
        line["board_type"] = 7;
        line["bin_level"] = 90;
        line["exposure_us"] = 2500;
        line["offset"] = -12;
        line["trigger_mode"] = 1;
    }
    lines[2]["offset"] = 7;
    series.writeSidecar(lines);
    ASSERT_EQ(rig.open(SeriesWriter::ini("[board]\npair_factor=2\n")), 0) << rig.said();

    int32_t type = 0, pairFactor = 0, level = 0, exposure = 0, offset = 0;
    rig.board.GetBoardType(type);
    rig.board.GetPairFactor(pairFactor);
    rig.board.GetBinLevel(level);
    rig.board.GetExposure(exposure);
    rig.board.GetOffset(offset);
    EXPECT_EQ(
        std::make_tuple(type, pairFactor, level, exposure, offset), std::make_tuple(7, 2, 90, 2500, -12));
    rig.bindAll();
    EXPECT_EQ(rig.frame(0)->width, 5);
    EXPECT_EQ(rig.frame(0)->height, 3);

    const QString said = rig.reasons.join(QLatin1Char('\n'));
    EXPECT_TRUE(said.contains("s.jsonl: replaying 3 sets of board type 7 at 5 x 3 (sets 1 to 3)"))
        << rig.said();
    EXPECT_TRUE(
        said.contains("recorded with channel mode 1, channel 0, trigger mode 1, image type 0, bin level "
                      "90, exposure 2500 us, offset -12"))
        << rig.said();
    EXPECT_TRUE(
        said.contains("from set 3 recorded with channel mode 1, channel 0, trigger mode 1, image type 0, "
                      "bin level 90, exposure 2500 us, offset 7"))
        << rig.said();
}

struct Logged {
    QtMsgType type;
    QString category;
    QString message;
};
QList<Logged>* g_logged = nullptr;
void collect(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (g_logged)
        g_logged->append({ type, QString::fromLatin1(context.category), message });
}

// Catches notes that reach a sink but not the board's log category of an application that sets
// none, or that land there as warnings.
TEST(SeriesReplay, WithoutASinkTheNotesAreInfoLinesOfTheBoardLog)
{
    ConfigFolder folder;
    const SeriesWriter series(folder);
    series.writeSidecar(series.evenSets(2, 40000));
    JumpingClock clock;
    SimulatedBoard board(clock);
    board.ConfFilePath(folder.write("board.ini", SeriesWriter::ini()));
    QList<Logged> logged;
    g_logged = &logged;
    const QtMessageHandler previous = qInstallMessageHandler(collect);
    board.Open();
    qInstallMessageHandler(previous);
    g_logged = nullptr;
    int32_t code = -1;
    board.GetErrorCode(code);
    ASSERT_EQ(code, 0);
    QList<Logged> boardLines;
    for (const Logged& line : logged)
        if (line.category == QStringLiteral("lumo.board"))
            boardLines.append(line);
    ASSERT_EQ(boardLines.size(), 2);
    for (const Logged& line : boardLines)
        EXPECT_EQ(line.type, QtInfoMsg) << line.message.toStdString();
    EXPECT_TRUE(board.lastReason().isEmpty()) << "a note is no reason";
}

// The levels are the files': at the recorded offset pixel for pixel, moved by a changed offset,
// and the 1-bit plane cut at the level in force. Catches the offset applied twice (the files hold
// it already) and a binarized plane cut from the file before the offset.
TEST(SeriesReplay, LevelsFollowTheOffsetAndTheLevelInForce)
{
    SimulatedRig rig;
    const SeriesWriter series(rig.folder);
    QList<QJsonObject> lines = series.evenSets(3, 0);
    for (QJsonObject& line : lines)
        line["offset"] = 20;
    series.writeSidecar(lines);
    ASSERT_EQ(rig.open(SeriesWriter::ini()), 0) << rig.said();
    rig.bindAll();
    ASSERT_EQ(rig.grab(), 0);
    EXPECT_TRUE(sameLevels(rig.frame(0), series.image(1, 0)));

    rig.board.SetOffset(-10);
    rig.board.SetImageType(2);
    rig.board.SetBinLevel(100);
    ASSERT_EQ(rig.grab(), 0);
    const QImage file = series.image(2, 0);
    const auto frame = rig.frame(0);
    ASSERT_TRUE(frame && frame->hasGrey() && frame->hasBinary());
    for (int y = 0; y < file.height(); ++y)
        for (int x = 0; x < file.width(); ++x) {
            const int expected = std::clamp(file.pixelColor(x, y).red() - 30, 0, 255);
            ASSERT_EQ(frame->level(x, y), expected) << x << "," << y;
            ASSERT_EQ(frame->bit(x, y), expected > 100) << x << "," << y;
        }
}

struct TimingCase {
    const char* name;
    std::vector<int64_t> setTimesUs; // each set's capture time in the recording
    std::vector<int64_t> lateUs; // how long after the previous grab returned each grab comes
    std::vector<int64_t> waitsUs; // how long each grab waits
    std::vector<int64_t> gapsUs; // between the stamps of consecutive grabs
};

// Catches gaps lost (every grab immediate), doubled (a wait measured from the grab instead of the
// set before), a late grab that waits anyway or that drags the series behind it, and a long
// pause or a clock that began again held without bound.
const TimingCase kTimings[] = {
    { "BackToBackKeepsTheRecordedGaps", { 100, 40100, 140100 }, { 0, 0, 0 }, { 0, 40000, 100000 },
        { 40000, 100000 } },
    { "PartlyLateWaitsTheRest", { 0, 40000, 80000 }, { 0, 15000, 0 }, { 0, 25000, 40000 }, { 40000, 40000 } },
    { "LateGrabGetsItAtOnceAndTheNextKeepsItsGap", { 0, 40000, 80000 }, { 0, 70000, 0 }, { 0, 0, 40000 },
        { 70000, 40000 } },
    { "PauseOfAnHourIsCutToFiveSeconds", { 0, 3'600'000'000 }, { 0, 0 }, { 0, 5'000'000 }, { 5'000'000 } },
    { "ClockThatBeganAgainFollowsAtOnce", { 9'000'000, 2000 }, { 0, 0 }, { 0, 0 }, { 0 } },
};

class SeriesTiming : public ::testing::TestWithParam<TimingCase> { };

TEST_P(SeriesTiming, GrabsWaitForTheRecordedGaps)
{
    const TimingCase& c = GetParam();
    SimulatedRig rig;
    const SeriesWriter series(rig.folder);
    QList<QJsonObject> lines;
    for (size_t i = 0; i < c.setTimesUs.size(); ++i)
        lines.append(series.good(static_cast<int32_t>(i + 1), c.setTimesUs[i]));
    series.writeSidecar(lines);
    ASSERT_EQ(rig.open(SeriesWriter::ini()), 0) << rig.said();
    rig.bindAll();
    rig.clock.now += 123456; // the first grab comes some time after Open
    std::vector<int64_t> stamps;
    for (const int64_t late : c.lateUs) {
        rig.clock.now += late;
        ASSERT_EQ(rig.grab(), 0) << rig.said();
        stamps.push_back(rig.frame(0)->captureTimeUs);
        EXPECT_EQ(stamps.back(), rig.clock.now) << "a frame is stamped when it is ready";
    }
    EXPECT_EQ(rig.clock.waits, c.waitsUs);
    std::vector<int64_t> gaps;
    for (size_t i = 1; i < stamps.size(); ++i)
        gaps.push_back(stamps[i] - stamps[i - 1]);
    EXPECT_EQ(gaps, c.gapsUs);
    EXPECT_LE(*std::max_element(rig.clock.waits.begin(), rig.clock.waits.end()), rig.board.grabBoundUs());
}

INSTANTIATE_TEST_SUITE_P(Gaps, SeriesTiming, ::testing::ValuesIn(kTimings),
    [](const auto& row) { return std::string(row.param.name); });

// A pair's second frame keeps its recorded skew, and the grab returns once it is there. Catches
// both frames stamped alike, and a grab that returns before its later frame.
TEST(SeriesTimingPair, SecondFrameKeepsItsSkew)
{
    SimulatedRig rig;
    const SeriesWriter series(rig.folder);
    series.writeSidecar(QList<QJsonObject> { series.good(1, 1000, 3000), series.good(2, 41000, 2500) });
    ASSERT_EQ(rig.open(SeriesWriter::ini()), 0) << rig.said();
    rig.bindAll();
    ASSERT_EQ(rig.grab(2, 0), 0) << rig.said();
    const int64_t first = rig.frame(0)->captureTimeUs;
    EXPECT_EQ(rig.frame(1)->captureTimeUs - first, 3000);
    ASSERT_EQ(rig.grab(2, 0), 0) << rig.said();
    EXPECT_EQ(rig.frame(0)->captureTimeUs - first, 40000);
    EXPECT_EQ(rig.frame(1)->captureTimeUs - rig.frame(0)->captureTimeUs, 2500);
    EXPECT_EQ(rig.clock.now, rig.frame(1)->captureTimeUs);
    EXPECT_EQ(rig.clock.waits, (std::vector<int64_t> { 3000, 37000 + 2500 }));
}

// The set of each grab by its image, in grabs 1..n.
std::vector<int32_t> setsShown(SimulatedRig& rig, const SeriesWriter& series, int grabs, int32_t lastSet)
{
    std::vector<int32_t> shown;
    for (int grab = 0; grab < grabs; ++grab) {
        if (rig.grab() != 0) {
            shown.push_back(-rig.errorCode());
            continue;
        }
        int32_t set = 0;
        for (int32_t candidate = 1; candidate <= lastSet && set == 0; ++candidate)
            if (sameLevels(rig.frame(0), series.image(candidate, 0)))
                set = candidate;
        shown.push_back(set);
    }
    return shown;
}

// Catches a loop that starts over without a gap (or with none at all after the first pass), and a
// loop that repeats the last set.
TEST(SeriesEnd, LoopStartsAgainAfterTheSeriesMeanGap)
{
    SimulatedRig rig;
    const SeriesWriter series(rig.folder);
    series.writeSidecar(
        QList<QJsonObject> { series.good(1, 0), series.good(2, 40000), series.good(3, 100000) });
    ASSERT_EQ(rig.open(SeriesWriter::ini("at_end=loop\n")), 0) << rig.said();
    rig.bindAll();
    EXPECT_EQ(setsShown(rig, series, 7, 3), (std::vector<int32_t> { 1, 2, 3, 1, 2, 3, 1 }));
    EXPECT_EQ(rig.clock.waits, (std::vector<int64_t> { 0, 40000, 60000, 50000, 40000, 60000, 50000 }));
}

// Catches a stopped series that loops, waits, hands out its last set again or changes the images,
// a channel health that does not say it ended, and a reopen that does not start over.
TEST(SeriesEnd, StopFailsEveryGrabAfterTheLastSetUntilReopened)
{
    SimulatedRig rig;
    const SeriesWriter series(rig.folder);
    series.writeSidecar(series.evenSets(2, 40000));
    ASSERT_EQ(rig.open(SeriesWriter::ini("at_end=stop\n")), 0) << rig.said();
    rig.bindAll();
    EXPECT_EQ(setsShown(rig, series, 2, 2), (std::vector<int32_t> { 1, 2 }));
    const auto before = rig.frames();
    const size_t waits = rig.clock.waits.size();
    for (int grab = 0; grab < 2; ++grab) {
        EXPECT_EQ(rig.grab(), SimulatedError::SeriesEnded);
        EXPECT_EQ(rig.errorReason(),
            QStringLiteral(
                "Grab %1 failed: end of the recorded series s.jsonl after set 2 ([replay] at_end=stop)")
                .arg(3 + grab));
    }
    EXPECT_EQ(rig.frames(), before);
    EXPECT_EQ(rig.clock.waits.size(), waits) << "the end is known at once";
    EXPECT_EQ(rig.board.channelHealth(0).state, ChannelHealth::State::Lost);

    ASSERT_EQ(rig.openFile(rig.folder.path("board1.ini")), 0);
    rig.bindAll();
    EXPECT_EQ(setsShown(rig, series, 3, 2), (std::vector<int32_t> { 1, 2, -SimulatedError::SeriesEnded }));
}

// Failed sets have no images: the replay goes from the set before to the set after, their gap the
// recorded one. An injected grab error takes no set. Catches a failed set replayed as a black or
// a repeated frame, its time lost from the gap, and an injected failure that swallows a set.
TEST(SeriesEnd, FailedSetsAreSkippedAndInjectedErrorsTakeNoSet)
{
    SimulatedRig rig;
    const SeriesWriter series(rig.folder);
    series.writeSidecar(QList<QJsonObject> { series.failed(1), series.good(2, 0), series.failed(3),
        series.good(4, 80000), series.good(5, 120000) });
    ASSERT_EQ(rig.open(SeriesWriter::ini("at_end=stop\n[faults]\ngrab_error_every=3\n")), 0) << rig.said();
    EXPECT_TRUE(rig.reasons.join(' ').contains("(sets 2 to 5); 2 failed sets without images skipped"))
        << rig.said();
    rig.bindAll();
    EXPECT_EQ(setsShown(rig, series, 5, 5),
        (std::vector<int32_t> { 2, 4, -SimulatedError::InjectedGrab, 5, -SimulatedError::SeriesEnded }));
    EXPECT_EQ(rig.clock.waits, (std::vector<int64_t> { 0, 80000, 40000, 0 }));
}

// A file changed after Open fails the grab of its set with 293 and the images stay. Catches a
// grab that shows a removed file as black, or a file of another size cropped into place.
TEST(SeriesReplay, AFileChangedAfterOpenFailsItsGrab)
{
    SimulatedRig rig;
    const SeriesWriter series(rig.folder);
    series.writeSidecar(series.evenSets(3, 0));
    ASSERT_EQ(rig.open(SeriesWriter::ini()), 0) << rig.said();
    rig.bindAll();
    ASSERT_TRUE(QFile::remove(series.imagePath(1, 0)));
    SeriesWriter(rig.folder, { 9, 6 }).writeImages(2);
    const auto before = rig.frames();
    EXPECT_EQ(rig.grab(), SimulatedError::SeriesImageLost);
    EXPECT_TRUE(rig.errorReason().contains("set 1, channel 0: " + series.imagePath(1, 0) + " is missing"))
        << rig.errorReason().toStdString();
    EXPECT_EQ(rig.frames(), before);
    EXPECT_EQ(rig.grab(1, 1), 0) << "the other channels of the set still read";
    EXPECT_EQ(rig.grab(1, 1), SimulatedError::SeriesImageLost);
    EXPECT_TRUE(rig.errorReason().contains("is 9 x 6, not the series' 8 x 6"))
        << rig.errorReason().toStdString();
}

} // namespace
