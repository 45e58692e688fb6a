/*
 * Writes small .ini texts to disk and checks what reading, parsing and opening make of them: the
 * outcome code, the reason given and the values stored. The table rows and the last two tests go
 * through SimulatedRig, so they cover the path from the text to the board's state. The others call
 * the reader and the parser directly through parseFile, which lets them look at single fields of
 * the SimulatedConfig. Each test builds its own rig or folder, so no state passes from one to the
 * next and they can run in any order.
 */
#include "SimulatedConfigParser.h"
#include "BoardError.h"
#include "ConfigError.h"
#include "IniFileReader.h"
#include "SimulatedError.h"
#include "SimulatedRig.h"

#include <gtest/gtest.h>
#include <string_view>
#include <tuple>

using namespace std::string_view_literals;

namespace {

// The file at path as the board reads it, into config.
Outcome parseFile(const QString& path, SimulatedConfig& config)
{
    // The result of read goes straight into parse, so a file that can't be read comes back as an
    // Outcome of parse too. FileProblemsHaveTheirOwnCodes depends on this to see ConfigMissing and
    // ConfigUnreadable.
    return SimulatedConfigParser::parse(IniFileReader::read(path), config);
}
// For tests that look only at the code or the reason: the parsed values go into a local config and
// are dropped.
Outcome parseFile(const QString& path)
{
    SimulatedConfig config;
    return parseFile(path, config);
}

// One row of the table, which is also the test parameter. The name becomes part of the test's
// name, so it must be unique and hold only letters, digits or underscores.
struct ConfigCase {
    const char* name;
    // A view carries its own length, which a row with a NUL in it needs. Such a row must use the
    // sv suffix, because a view made from a plain literal ends at the first NUL.
    std::string_view text;
    int32_t code;
    // A row that leaves this at 0 is checked for its code alone, and the line number in its reason
    // is not looked at.
    int line = 0; // the line the reason must name; 0 where the whole file is at fault
};

// Each row is a file and the open code it must give; a wrong code means a check is missing or
// misplaced (a typo passing as a default, a huge size reaching the allocator).
const ConfigCase kCases[] = {
    { "EmptyFileTakesDefaults", "", BoardError::None },
    { "CommentsAndBlankLines", "; a comment\n# another\n\n[board]\ntype=7\n", BoardError::None },
    { "KeysAreCaseInsensitive", "[Board]\nType=7\nWIDTH=32\n", BoardError::None },
    { "ByteOrderMarkAndCrLf", "\xEF\xBB\xBF[board]\r\ntype=7\r\n", BoardError::None },
    { "SemicolonEndsALine", "[board]\ntype=7 ; two channels\n", BoardError::None },
    { "HashAfterABlankIsAComment", "[board]\nwidth=64 # pixels\n", BoardError::None },
    { "HashLineIsAComment", "# a comment: width=10000\n[board]\n", BoardError::None },
    { "SemicolonInsideAValueIsText", "[board]\ntype=7;two\n", ConfigError::BadValue, 2 },
    { "SpacesAroundEquals", "[board]\ntype = 6\nwidth = 64\n", BoardError::None },
    { "AnyBoardTypeOpens", "[board]\ntype=-3\n", BoardError::None },
    { "LargestSideOnTwoChannels", "[board]\ntype=7\nwidth=8192\nheight=4096\n", BoardError::None },
    { "StrayLine", "[board]\ntype=6\nwidth\n", ConfigError::ConfigSyntax, 3 },
    { "LineWithoutEqualsBeforeAComment", "[board]\nwidth 10000 ; note x=1\n", ConfigError::ConfigSyntax, 2 },
    { "CarriageReturnOnlyLineEnds", "[board]\rwidth=10000\r", ConfigError::ConfigSyntax, 1 },
    { "NulInsideANumber",
        "[board]\nwidth=64\0"
        "0\n"sv,
        ConfigError::ConfigSyntax, 2 },
    { "UnclosedSection", "[board\ntype=6\n", ConfigError::ConfigSyntax, 1 },
    { "SectionInThreeCases", "[Board]\nwidth=64\n[board]\nWidth=10000\n[BOARD]\nWIDTH=32\n",
        ConfigError::ConfigSyntax, 3 },
    { "KeyInTwoCases", "[board]\nWidth=10000\nwidth=64\n", ConfigError::ConfigSyntax, 3 },
    { "UnknownKey", "[board]\ntipe=6\n", ConfigError::UnknownKey, 2 },
    { "UnknownSection", "[camera]\ntype=6\n", ConfigError::UnknownKey, 1 },
    { "KeyOutsideSection", "type=6\n", ConfigError::UnknownKey, 1 },
    { "ChannelSlotBeyondThree", "[channel4]\nsource=pattern\n", ConfigError::UnknownKey, 1 },
    { "EmptyUnknownChannel", "[board]\n[channel4]\n", ConfigError::UnknownKey, 2 },
    { "EmptyMisspeltChannel", "[chanel0]\n", ConfigError::UnknownKey, 1 },
    { "EmptyMisspeltTiming", "[timming]\n", ConfigError::UnknownKey, 1 },
    { "CameraKeyInASimulatedFile", "[cameras]\nchannel0=A\n", ConfigError::UnknownKey, 1 },
    { "NotANumber", "[board]\nwidth=wide\n", ConfigError::BadValue, 2 },
    { "FractionIsNoWholeNumber", "[power_on]\nexposure_us=1.5\n", ConfigError::BadValue, 2 },
    { "ListWhereNumberWanted", "[board]\nwidth=1,2\n", ConfigError::BadValue, 2 },
    { "ByteArrayIsText", "[board]\nwidth=@ByteArray(640)\n", ConfigError::BadValue, 2 },
    { "VariantIsText", "[board]\nwidth=@Variant(\\0\\0\\0H\\x7f\\xff\\xff\\xff)\n", ConfigError::BadValue,
        2 },
    { "EscapedDigitsAreText", "[board]\nwidth=\\x36\\x34\n", ConfigError::BadValue, 2 },
    { "ByteOrderMarkInAValueIsText",
        "[board]\nwidth=\xEF\xBB\xBF"
        "64\n",
        ConfigError::BadValue, 2 },
    { "PlusSignIsRefused", "[board]\nwidth=+64\n", ConfigError::BadValue, 2 },
    { "NumberBeyondInt64", "[board]\nwidth=99999999999999999999\n", ConfigError::OutOfRange, 2 },
    { "TypeBeyondInt32", "[board]\ntype=2147483648\n", ConfigError::OutOfRange, 2 },
    { "ZeroWidth", "[board]\nwidth=0\n", ConfigError::OutOfRange, 2 },
    { "NegativeHeight", "[board]\nheight=-1\n", ConfigError::OutOfRange },
    { "BinLevelAbove255", "[power_on]\nbin_level=256\n", ConfigError::OutOfRange },
    { "ExposureZero", "[power_on]\nexposure_us=0\n", ConfigError::OutOfRange },
    { "OffsetBelowRange", "[power_on]\noffset=-513\n", ConfigError::OutOfRange },
    { "PairFactorTooLarge", "[board]\npair_factor=17\n", ConfigError::OutOfRange },
    { "FramePeriodAboveOneSecond", "[timing]\nframe_period_us=1000001\n", ConfigError::OutOfRange },
    { "TriggerTimeoutTooLong", "[timing]\ntrigger_timeout_us=5000001\n", ConfigError::OutOfRange },
    { "NegativeSourceLostAfter", "[faults]\nsource_lost_after=-1\n", ConfigError::OutOfRange },
    { "SourceLostForBeyondInt32", "[faults]\nsource_lost_for=2147483648\n", ConfigError::OutOfRange },
    { "ZeroGrabErrorWithInjection", "[faults]\ngrab_error_every=3\ngrab_error=0\n", ConfigError::OutOfRange,
        3 },
    { "WidthAboveLimit", "[board]\nwidth=8193\nheight=1\n", BoardError::ImageTooLarge },
    { "HugeHeight", "[board]\nheight=2000000000\n", BoardError::ImageTooLarge },
    { "FourChannelsTooManyPixels", "[board]\ntype=6\nwidth=8192\nheight=8192\n", BoardError::ImageTooLarge },
    { "UnknownSource", "[channel0]\nsource=camera\n", ConfigError::BadValue, 2 },
    { "ReplayWithoutImages", "[channel1]\nsource=replay\n", SimulatedError::ReplayWithoutImages, 2 },
    { "ReplayWithOnlyCommas", "[channel1]\nsource=replay\nimages= , ,\n", SimulatedError::ReplayWithoutImages,
        3 },
    { "ReplayImageMissing", "[channel0]\nsource=replay\nimages=nothere.png\n",
        SimulatedError::ReplayUnreadable },
    { "TooManyReplayImages", "[channel0]\nsource=replay\nimages=a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p,q\n",
        SimulatedError::ReplayTooLarge, 3 },
    { "UnknownFailOperation", "[faults]\nfail_operation=Explode\n", ConfigError::BadValue, 2 },
    { "SeriesBesideAWidth", "[replay]\nseries=s.jsonl\n[board]\npair_factor=2\nwidth=64\n",
        ConfigError::UnknownKey, 5 },
    { "SeriesBesideAChannelSource", "[channel0]\nsource=black\n[replay]\nseries=s.jsonl\n",
        ConfigError::UnknownKey, 2 },
    { "SeriesBesideATiming", "[replay]\nseries=s.jsonl\n[timing]\nframe_period_us=0\n",
        ConfigError::UnknownKey, 4 },
    { "SeriesBesidePowerOn", "[power_on]\noffset=3\n[replay]\nseries=s.jsonl\n", ConfigError::UnknownKey, 2 },
    { "SeriesNotASidecarName", "[replay]\nseries=s.json\n", ConfigError::BadValue, 2 },
    { "SeriesEmpty", "[replay]\nseries=\n", ConfigError::BadValue, 2 },
    { "AtEndUnknownWord", "[replay]\nseries=s.jsonl\nat_end=rewind\n", ConfigError::BadValue, 3 },
    { "AtEndWithoutSeries", "[replay]\nat_end=stop\n", ConfigError::BadValue, 2 },
    { "SeriesNotThere", "[replay]\nseries=nothere.jsonl\n", SimulatedError::SeriesUnreadable },
    { "InjectedOpenError", "[faults]\nopen_error=5\n", 5 },
    { "InjectedNegativeOpenError", "[faults]\nopen_error=-7\n", -7 },
};

class ConfigTable : public ::testing::TestWithParam<ConfigCase> { };

// Opens a board on the row's text and compares three things: the code, the state the board is left
// in and, for a refusal, the wording of the last reason.
TEST_P(ConfigTable, OpenGivesTheCodeOfTheFile)
{
    SimulatedRig rig;
    // The size is passed on explicitly. Without it QByteArray would stop at the first NUL, and
    // NulInsideANumber would be opened as width=64 and accepted.
    EXPECT_EQ(
        rig.open(QByteArray(GetParam().text.data(), qsizetype(GetParam().text.size()))), GetParam().code);
    // Only code 0 counts as open. Injected codes such as 5 and -7 are therefore refusals like the
    // others and must not leave the board Open.
    const bool opened = GetParam().code == 0;
    EXPECT_EQ(rig.board.state() == BoardFrontEnd::State::Open, opened);
    // A refused file always says why, in one line.
    if (!opened) {
        // An ASSERT and not an EXPECT, because last() must not be called on an empty list.
        ASSERT_FALSE(rig.reasons.isEmpty());
        EXPECT_FALSE(rig.reasons.last().contains(QLatin1Char('\n')));
        if (GetParam().line > 0) {
            EXPECT_TRUE(rig.reasons.last().contains(QStringLiteral(".ini line %1: ").arg(GetParam().line)))
                << rig.reasons.last().toStdString();
        }
    }
}

// Turns each row into a test of its own, so one wrong code is reported under the row's name and
// the remaining rows still run.
INSTANTIATE_TEST_SUITE_P(Files, ConfigTable, ::testing::ValuesIn(kCases),
    [](const auto& row) { return std::string(row.param.name); });

// Catches keys read into the wrong field or defaults lost when a section is partly given.
TEST(SimulatedConfigParser, ReadsEveryKeyIntoItsField)
{
    ConfigFolder folder;
    // The numbers written for the checked keys all differ, so a value stored in a neighbouring
    // field shows up. Channels 2 and 3 are given although type 7 has two channels: the parser must
    // accept and keep slots the board type does not use.
    const QString path = folder.write("all.ini",
        "[board]\ntype=7\npair_factor=2\nwidth=100\nheight=50\n"
        "[power_on]\nbin_level=90\nexposure_us=2500\noffset=-12\n"
        "[timing]\nframe_period_us=0\ntrigger_period_us=5000\ntrigger_timeout_us=7000\n"
        "exposure_reference_us=20000\n"
        "[channel2]\nsource=black\n[channel3]\nsource=replay\nimages=a.png, sub/b.pgm\n"
        "[faults]\nopen_error=0\ngrab_error=77\ngrab_error_after=3\ngrab_error_every=4\n"
        "fail_operation=setoffset\nfail_number=61\nsource_lost_after=5\nsource_lost_for=6\n");
    SimulatedConfig c;
    const Outcome result = parseFile(path, c);
    // Stops here on a refusal, since the field checks below would only add noise to the reason
    // printed.
    ASSERT_EQ(result.code, 0) << result.reason.toStdString();
    EXPECT_EQ(c.boardType, 7);
    // The count comes from the board type and not from the number of channel sections: type 7
    // gives 2, though the file describes channel2 and channel3.
    EXPECT_EQ(c.channelCount(), 2);
    EXPECT_EQ(c.pairFactor, 2);
    EXPECT_EQ(c.width, 100);
    EXPECT_EQ(c.height, 50);
    EXPECT_EQ(c.binLevel, 90);
    EXPECT_EQ(c.exposureUs, 2500);
    EXPECT_EQ(c.offset, -12);
    EXPECT_EQ(c.framePeriodUs, 0);
    EXPECT_EQ(c.triggerPeriodUs, 5000);
    EXPECT_EQ(c.triggerTimeoutUs, 7000);
    EXPECT_EQ(c.exposureReferenceUs, 20000);
    // The file has no [channel0] section, so this checks that the default source survives when
    // other channels are set.
    EXPECT_EQ(c.channels[0].source, ChannelConfig::Source::Pattern);
    EXPECT_EQ(c.channels[2].source, ChannelConfig::Source::Black);
    EXPECT_EQ(c.channels[3].source, ChannelConfig::Source::Replay);
    // Relative replay paths are taken from the .ini file's folder.
    EXPECT_EQ(c.channels[3].images, QStringList({ folder.path("a.png"), folder.path("sub/b.pgm") }));
    EXPECT_EQ(c.faults.grabError, 77);
    EXPECT_EQ(c.faults.grabErrorAfter, 3);
    EXPECT_EQ(c.faults.grabErrorEvery, 4);
    // The file says setoffset. The name is matched without regard to case and kept in the spelling
    // of the operation list, not as typed.
    EXPECT_EQ(c.faults.failOperation, QStringLiteral("SetOffset"));
    EXPECT_EQ(c.faults.failNumber, 61);
    EXPECT_EQ(c.faults.sourceLostAfter, 5);
    EXPECT_EQ(c.faults.sourceLostFor, 6);
}

// Catches a series path taken from the working folder instead of the file's, and an at_end word
// read case-sensitively or into the wrong sense.
TEST(SimulatedConfigParser, SeriesIsTakenFromTheFilesFolder)
{
    ConfigFolder folder;
    SimulatedConfig c;
    // The folder of the .ini file is a temporary test folder, so a path resolved against the
    // working folder would not equal the one expected below.
    Outcome result = parseFile(
        folder.write("series.ini", "[replay]\nseries=sub/shot.jsonl\nat_end=STOP\n[board]\npair_factor=2\n"),
        c);
    ASSERT_EQ(result.code, 0) << result.reason.toStdString();
    EXPECT_EQ(c.series.sidecar, folder.path("sub/shot.jsonl"));
    // The word is written STOP in the file, so this holds only if at_end is compared without
    // regard to case.
    EXPECT_FALSE(c.series.loops);
    EXPECT_EQ(c.pairFactor, 2);
    // Parses into the same config on purpose. The first file left loops false and this one has no
    // at_end, so loops can be true below only if parse puts the default back.
    result = parseFile(folder.write("loops.ini", "[replay]\nseries=/data/shot.jsonl\n"), c);
    ASSERT_EQ(result.code, 0) << result.reason.toStdString();
    // An absolute path is kept as written, with no folder put in front of it.
    EXPECT_EQ(c.series.sidecar, QStringLiteral("/data/shot.jsonl"));
    EXPECT_TRUE(c.series.loops);
}

// Catches a missing, unnamed or unreadable file slipping through as an empty, default board.
TEST(SimulatedConfigParser, FileProblemsHaveTheirOwnCodes)
{
    ConfigFolder folder;
    EXPECT_EQ(parseFile(QString()).code, ConfigError::NoConfigPath);
    EXPECT_EQ(parseFile(folder.path("missing.ini")).code, ConfigError::ConfigMissing);
    EXPECT_EQ(parseFile(folder.path("")).code, ConfigError::ConfigUnreadable); // a folder
    // One byte over the limit. Semicolons alone would be an ordinary comment line, so size is the
    // only reason this file can be refused.
    const QString big = folder.write("big.ini", QByteArray(IniFileReader::kMaxBytes + 1, ';'));
    EXPECT_EQ(parseFile(big).code, ConfigError::ConfigUnreadable);
    // A kernel file that claims 0 bytes but holds gigabytes.
    EXPECT_EQ(parseFile(QStringLiteral("/proc/self/pagemap")).code, ConfigError::ConfigUnreadable);
    // The content is valid, so the permissions are the only thing that can make this file fail.
    const QString locked = folder.write("locked.ini", "[board]\ntype=6\n");
    QFile::setPermissions(locked, QFileDevice::Permissions());
    // Tries the file first, because taking the permissions away does not stop a privileged user.
    // The check runs only where the lock really holds.
    if (!QFile(locked).open(QIODevice::ReadOnly)) { // root reads it anyway
        EXPECT_EQ(parseFile(locked).code, ConfigError::ConfigUnreadable);
    }
}

// Catches a list of names split and kept before it is counted: a 1 MiB line of commas and names
// must be refused for its count, and the largest file must cost no more than its own text.
TEST(SimulatedConfigParser, ReplayListIsCountedBeforeItIsKept)
{
    ConfigFolder folder;
    QByteArray text = "[channel0]\nsource=replay\nimages=";
    // The last pair is added while the size is below kMaxBytes - 2, so the text ends below
    // kMaxBytes. The reader accepts it, and the refusal has to come from the parser's count.
    while (text.size() < IniFileReader::kMaxBytes - 2)
        text += "a,";
    const Outcome result = parseFile(folder.write("many.ini", text));
    // There is no image called a in the folder. Getting ReplayTooLarge and not ReplayUnreadable
    // shows that the count is judged before any image is looked for.
    EXPECT_EQ(result.code, SimulatedError::ReplayTooLarge);
    EXPECT_TRUE(result.reason.contains(QStringLiteral("line 3: [channel0] images lists more than 16")))
        << result.reason.toStdString();
}

// Catches power-on values read into the wrong setting, or lost by the front end at Open.
TEST(SimulatedConfigParser, PowerOnValuesAreInForceAfterOpen)
{
    SimulatedRig rig;
    ASSERT_EQ(rig.open("[power_on]\nbin_level=90\nexposure_us=2500\noffset=-12\n"), 0);
    // The zeros differ from the three values in the file, so a getter that leaves its argument
    // untouched fails the comparison.
    int32_t level = 0, exposure = 0, offset = 0;
    rig.board.GetBinLevel(level);
    rig.board.GetExposure(exposure);
    rig.board.GetOffset(offset);
    EXPECT_EQ(std::make_tuple(level, exposure, offset), std::make_tuple(90, 2500, -12));
}

// Catches a stale, cached read: the operator edits the file and reopens within the same second.
TEST(SimulatedConfigParser, ReopenReadsTheEditedFile)
{
    SimulatedRig rig;
    ASSERT_EQ(rig.open("[board]\ntype=6\n"), 0);
    // This text has the same length as the first and differs in one digit. Neither the file size
    // nor a time stamp in whole seconds would reveal the edit, so the content has to be read
    // again.
    ASSERT_EQ(rig.open("[board]\ntype=7\n"), 0);
    int32_t type = 0;
    rig.board.GetBoardType(type);
    EXPECT_EQ(type, 7);
}

} // namespace
