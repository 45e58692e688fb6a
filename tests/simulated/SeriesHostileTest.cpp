/*
 * Opens a simulated board on a recorded series that has been damaged in one chosen way, and checks
 * the error code and the wording of the reason. A table row changes a good three-set series
 * through a shared Spoilt: its sidecar lines, its raw bytes or the files on disk. The
 * parameterized test writes the images first, applies the row, writes the sidecar last and then
 * opens the board. Rows that expect code 0 must also deliver a grab. A separate test builds a
 * sidecar one set over the reader's bound, then cuts it back to exactly the bound.
 */
#include "BoardError.h"
#include "RecordedSeriesReader.h"
#include "SeriesWriter.h"
#include "SimulatedError.h"
#include "SimulatedRig.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>
#include <sys/stat.h>

namespace {

// A series of three good sets, its lines and folder, for a row to spoil.
struct Spoilt {
    // Held by reference, as in the writer, so the rig that owns the folder must outlive this
    // struct.
    ConfigFolder& folder;
    SeriesWriter writer;
    QList<QJsonObject> lines;
    // The sidecar's bytes when a row writes them itself; none writes the lines.
    std::optional<QByteArray> bytes;
    // Leaves s.jsonl unwritten, so a row can put a folder or a FIFO in its place. It has no effect
    // when bytes is set, because the test looks at bytes first.
    bool noSidecar = false;

    QJsonArray frames(int line) const { return lines[line]["frames"].toArray(); }
    // The line counts from 0 here, unlike the set number that name() and imagePath() take:
    // setFile(1, 0, ...) changes the entry of set 2.
    void setFile(int line, int channel, const QString& entry)
    {
        // toArray() returns a copy, so the changed array has to be stored back into the line or
        // the edit is lost.
        QJsonArray files = lines[line]["files"].toArray();
        files[channel] = entry;
        lines[line]["files"] = files;
    }
    // Changes the first frame only, which is the one the reasons call frames[0]. Frame and array
    // are both copies, so each is put back into its parent in turn.
    void setFrameField(int line, const char* key, const QJsonValue& value)
    {
        QJsonArray list = frames(line);
        QJsonObject frame = list[0].toObject();
        frame[QLatin1String(key)] = value;
        list[0] = frame;
        lines[line]["frames"] = list;
    }
    // The bare file name without the folder, such as 1_s-000002.pgm for set 2 and channel 1.
    QString name(int set, int channel) const { return QFileInfo(writer.imagePath(set, channel)).fileName(); }
};

struct HostileCase {
    const char* name;
    // A plain function pointer, so a row's lambda cannot capture anything; whatever it changes it
    // reaches through Spoilt.
    void (*spoil)(Spoilt&);
    // 0 means that Open must succeed; line and says are then not looked at.
    int32_t code;
    int line; // the sidecar's line the reason names; 0 for the whole sidecar
    // A part of the reason, not the whole text.
    const char* says;
};

// A sidecar is untrusted: each row is one thing a sidecar may hold and the code its Open gives.
// Catches a check that is missing (a file outside the folder read, a FIFO that holds Open, a
// 1 MiB line read whole), misplaced (a reason without the line) or too strict (what lumograb
// writes refused).
const HostileCase kHostile[] = {
    { "AsLumograbWritesIt", [](Spoilt&) {}, 0, 0, "" },
    { "FolderPartIsNotFollowed",
        [](Spoilt& s) {
            // The image really exists at the path the sidecar gives, yet the row expects "is
            // missing": only the entry's file name counts, looked up in the series' own folder.
            QDir(s.folder.path("")).mkdir("elsewhere");
            QFile::rename(s.writer.imagePath(2, 1), s.folder.path("elsewhere/" + s.name(2, 1)));
            s.setFile(1, 1, "elsewhere/" + s.name(2, 1));
        },
        SimulatedError::SeriesImageRefused, 2, "is missing" },
    { "RelativeFolderPartAsRecorded", [](Spoilt& s) { s.setFile(0, 3, "../out/" + s.name(1, 3)); }, 0, 0,
        "" },
    { "NoSidecar", [](Spoilt& s) { s.noSidecar = true; }, SimulatedError::SeriesUnreadable, 0, "missing" },
    { "SidecarIsAFolder",
        [](Spoilt& s) {
            // Without this the test would go on to write the lines to the path the folder takes.
            s.noSidecar = true;
            QDir(s.folder.path("")).mkdir("s.jsonl");
        },
        SimulatedError::SeriesUnreadable, 0, "not a regular file" },
    { "SidecarIsAFifo",
        [](Spoilt& s) {
            // Opening a FIFO for writing can block until a reader comes, so the test's own sidecar
            // write must be left out here.
            s.noSidecar = true;
            ::mkfifo(QFile::encodeName(s.folder.path("s.jsonl")).constData(), 0600);
        },
        SimulatedError::SeriesUnreadable, 0, "not a regular file" },
    { "EmptySidecar", [](Spoilt& s) { s.bytes = QByteArray(); }, SimulatedError::SeriesLineRefused, 0,
        "holds no set with images" },
    { "OnlyFailedSets",
        [](Spoilt& s) {
            // The images of sets 1 to 3 stay on disk; only the lines lose them, so the refusal
            // comes from the sidecar alone.
            s.lines = { s.writer.failed(1), s.writer.failed(2) };
        },
        SimulatedError::SeriesLineRefused, 0, "holds no set with images (2 lines)" },
    { "MalformedJson",
        [](Spoilt& s) { s.bytes = SeriesWriter::text(s.lines[0]) + "\n{\"set\":2,\"board_type\":\n"; },
        SimulatedError::SeriesLineRefused, 2, "not valid JSON" },
    { "NotAnObject", [](Spoilt& s) { s.bytes = "[1,2,3]\n"; }, SimulatedError::SeriesLineRefused, 1,
        "not a JSON object" },
    { "EmptyLine",
        [](Spoilt& s) {
            s.bytes = SeriesWriter::text(s.lines[0]) + "\n\n" + SeriesWriter::text(s.lines[1]) + "\n";
        },
        SimulatedError::SeriesLineRefused, 2, "the line is empty" },
    { "LineOfOneMebibyte",
        [](Spoilt& s) { s.lines[1]["padding"] = QString(qsizetype { 1024 } * 1024, QLatin1Char('x')); },
        SimulatedError::SeriesLineRefused, 2, "longer than 65536 bytes" },
    { "MissingField", [](Spoilt& s) { s.lines[1].remove("offset"); }, SimulatedError::SeriesLineRefused, 2,
        "offset is missing" },
    { "FieldAsText", [](Spoilt& s) { s.lines[2]["exposure_us"] = "10000"; },
        SimulatedError::SeriesLineRefused, 3, "exposure_us is not a number" },
    { "SettingOutOfRange", [](Spoilt& s) { s.lines[0]["bin_level"] = 256; },
        SimulatedError::SeriesLineRefused, 1, "bin_level 256 is outside 0..255" },
    { "FractionalCaptureTime", [](Spoilt& s) { s.setFrameField(1, "capture_time_us", 1.5); },
        SimulatedError::SeriesLineRefused, 2, "frames[0].capture_time_us is not a whole number" },
    { "CaptureTimeAsText", [](Spoilt& s) { s.setFrameField(1, "capture_time_us", "12"); },
        SimulatedError::SeriesLineRefused, 2, "frames[0].capture_time_us is not a number" },
    { "FrameOfChannelFour", [](Spoilt& s) { s.setFrameField(0, "channel", 4); },
        SimulatedError::SeriesLineRefused, 1, "frames[0].channel 4 is outside 0..3" },
    { "GoodSetWithoutFrames", [](Spoilt& s) { s.lines[1]["frames"] = QJsonArray(); },
        SimulatedError::SeriesLineRefused, 2, "frames holds 0 frames" },
    { "ThreeFiles",
        [](Spoilt& s) {
            QJsonArray files = s.lines[2]["files"].toArray();
            files.removeLast();
            s.lines[2]["files"] = files;
        },
        SimulatedError::SeriesLineRefused, 3, "files names 3 files" },
    { "OtherBoardType", [](Spoilt& s) { s.lines[0]["board_type"] = 5; }, SimulatedError::SeriesLineRefused, 1,
        "board_type 5 is outside 6..7" },
    { "BoardTypeChanges", [](Spoilt& s) { s.lines[2]["board_type"] = 7; }, SimulatedError::SeriesLineRefused,
        3, "board_type 7 differs from the series' 6" },
    { "SetNumberRepeated", [](Spoilt& s) { s.lines[2]["set"] = 2; }, SimulatedError::SeriesLineRefused, 3,
        "set 2 does not follow set 2" },
    { "SetNumbersOutOfOrder", [](Spoilt& s) { std::swap(s.lines[1], s.lines[2]); },
        SimulatedError::SeriesLineRefused, 3, "set 2 does not follow set 3" },
    { "AbsolutePathElsewhere", [](Spoilt& s) { s.setFile(0, 1, "/etc/passwd"); },
        SimulatedError::SeriesImageRefused, 1, "files[1] \"/etc/passwd\" is not channel 1's image of set 1" },
    { "DotDot", [](Spoilt& s) { s.setFile(1, 0, s.folder.path("sub/../..")); },
        SimulatedError::SeriesImageRefused, 2, "is not channel 0's image of set 2" },
    { "ChannelsSwapped",
        [](Spoilt& s) {
            // Both files exist and belong to set 1, so only a check of each entry against its
            // position can tell. Channel 0 comes first and is the one named.
            s.setFile(0, 0, s.writer.imagePath(1, 1));
            s.setFile(0, 1, s.writer.imagePath(1, 0));
        },
        SimulatedError::SeriesImageRefused, 1, "is not channel 0's image of set 1" },
    { "AnotherSetsFile", [](Spoilt& s) { s.setFile(2, 2, s.writer.imagePath(1, 2)); },
        SimulatedError::SeriesImageRefused, 3, "is not channel 2's image of set 3" },
    { "LinkLeavingTheFolder",
        [](Spoilt& s) {
            // Static, so the folder outlives the lambda. A local one would be deleted on return,
            // leaving a dangling link before Open runs.
            static QTemporaryDir outside;
            const QString secret = outside.filePath("secret.pgm");
            // A valid PGM of the series' own size, so that neither format nor size can be the
            // cause of the refusal.
            s.writer.image(1, 1).save(secret, "PGM");
            QFile::remove(s.writer.imagePath(2, 3));
            QFile::link(secret, s.writer.imagePath(2, 3));
        },
        SimulatedError::SeriesImageRefused, 2, "outside the series' folder" },
    { "LinkInsideTheFolder",
        [](Spoilt& s) {
            // QFile::link does not replace an existing file, so the image has to go first.
            QFile::remove(s.writer.imagePath(2, 3));
            QFile::link(s.writer.imagePath(1, 3), s.writer.imagePath(2, 3));
        },
        0, 0, "" },
    { "ImageMissing", [](Spoilt& s) { QFile::remove(s.writer.imagePath(3, 2)); },
        SimulatedError::SeriesImageRefused, 3, "is missing" },
    { "ImageIsAFifo",
        [](Spoilt& s) {
            // mkfifo fails on a path that exists; with the image left there, Open would find a
            // good series.
            QFile::remove(s.writer.imagePath(1, 2));
            ::mkfifo(QFile::encodeName(s.writer.imagePath(1, 2)).constData(), 0600);
        },
        SimulatedError::SeriesImageRefused, 1, "is not a regular file" },
    { "ImageNotAnImage", [](Spoilt& s) { s.folder.write(s.name(2, 0), "not an image"); },
        SimulatedError::SeriesImageRefused, 2, "is not a readable image" },
    { "ImageOfAnotherSize",
        [](Spoilt& s) {
            // Overwrites all four images of set 2 with ones a row taller. The sidecar's lines do
            // not change, since writeImages touches images only.
            SeriesWriter(s.folder, { 8, 7 }).writeImages(2);
        },
        SimulatedError::SeriesImageRefused, 2, "is 8 x 7, the series' images are 8 x 6" },
    { "ImagesAbove8192", [](Spoilt& s) { s.folder.write(s.name(1, 0), "P5\n8193 1\n255\n"); },
        BoardError::ImageTooLarge, 1, "larger than 8192 x 8192" },
    { "FourChannelsAbove64Mi", [](Spoilt& s) { s.folder.write(s.name(1, 0), "P5\n4096 4097\n255\n"); },
        BoardError::ImageTooLarge, 1, "exceed 67108864 pixels" },
};

class HostileSidecar : public ::testing::TestWithParam<HostileCase> { };

TEST_P(HostileSidecar, OpenGivesItsCodeAndNamesTheLine)
{
    const HostileCase& c = GetParam();
    SimulatedRig rig;
    Spoilt spoilt { rig.folder, SeriesWriter(rig.folder), {}, std::nullopt, false };
    // Also writes the twelve images to disk, which has to happen before the row removes, renames
    // or replaces some of them.
    spoilt.lines = spoilt.writer.evenSets(3, 40000);
    c.spoil(spoilt);
    // Asks whether bytes was set, not whether it holds anything: EmptySidecar sets an empty array
    // and still gets a file of zero bytes.
    if (spoilt.bytes)
        spoilt.writer.writeSidecar(*spoilt.bytes);
    else if (!spoilt.noSidecar)
        spoilt.writer.writeSidecar(spoilt.lines);

    EXPECT_EQ(rig.open(SeriesWriter::ini()), c.code) << rig.said();
    // An accepted sidecar must also give an image, so a row cannot pass by Open merely returning
    // 0.
    if (c.code == 0) {
        rig.bindAll();
        EXPECT_EQ(rig.grab(), 0) << rig.said();
        return;
    }
    EXPECT_FALSE(rig.board.isOpen());
    // Has to stop the test here, because last() must not be called on an empty list.
    ASSERT_FALSE(rig.reasons.isEmpty());
    const QString& reason = rig.reasons.last();
    EXPECT_FALSE(reason.contains(QLatin1Char('\n')));
    EXPECT_LT(reason.size(), 1000) << "a reason is one short line, whatever the sidecar holds";
    EXPECT_TRUE(reason.contains(QLatin1String(c.says))) << reason.toStdString();
    const QString where
        = c.line > 0 ? QStringLiteral("s.jsonl line %1: ").arg(c.line) : QStringLiteral("s.jsonl: ");
    EXPECT_TRUE(reason.contains(where)) << reason.toStdString();
}

// The row's name becomes part of the test's name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Sidecars, HostileSidecar, ::testing::ValuesIn(kHostile),
    [](const auto& row) { return std::string(row.param.name); });

// Catches a bound on the sets that is missing or off by one. Lines of failed sets, the smallest a
// sidecar holds, keep the file small.
TEST(HostileSidecarSize, MoreSetsThanTheBoundAreRefusedAtTheFirstOneOver)
{
    SimulatedRig rig;
    const SeriesWriter writer(rig.folder);
    // One good set is needed, since a sidecar of failed sets alone is refused and the second Open
    // below could not succeed.
    QByteArray bytes = SeriesWriter::text(writer.good(1, 0)) + '\n';
    const QByteArray failed
        = R"({"set":%1,"board_type":6,"error_code":290,"channel_mode":1,"channel":0,)"
          R"("trigger_mode":0,"image_type":0,"bin_level":128,"exposure_us":10000,"offset":0})";
    // With the good set this makes kMaxSets + 1 lines. Set numbers and line numbers run together,
    // so the last line is the one the reason must name.
    for (int64_t set = 2; set <= RecordedSeriesReader::kMaxSets + 1; ++set)
        bytes += QByteArray(failed).replace("%1", QByteArray::number(set)) + '\n';
    writer.writeSidecar(bytes);
    EXPECT_EQ(rig.open(SeriesWriter::ini()), SimulatedError::SeriesLineRefused);
    EXPECT_TRUE(rig.reasons.last().contains(QStringLiteral("s.jsonl line %1: more than %2 sets")
                                                .arg(RecordedSeriesReader::kMaxSets + 1)
                                                .arg(RecordedSeriesReader::kMaxSets)))
        << rig.said();

    // Drops the last line. The search starts before the final LF, which it would otherwise find
    // and cut nothing: "a\nb\n" has size 4, the search from 2 finds the LF at 1, and "a\n"
    // remains.
    bytes.truncate(bytes.lastIndexOf('\n', bytes.size() - 2) + 1);
    writer.writeSidecar(bytes);
    // Exactly kMaxSets sets must still open, which catches a bound that is one too low.
    EXPECT_EQ(rig.open(SeriesWriter::ini()), 0) << rig.said();
}

} // namespace
