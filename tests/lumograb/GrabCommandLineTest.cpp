/*
 * Checks how lumograb's argument list is turned into a GrabCommandLine: a run with its options, a
 * one-line refusal, the help or the version. Two tables drive parameterised tests, one comparing
 * the complete GrabOptions of an accepted line, the other looking for a fragment of the refusal
 * text. Expected options start from the defaults and change just what a row's arguments ask for,
 * so a value set by accident shows up as a difference. One test goes further and runs the program
 * itself over GrabRig's recording fakes, to check exit status, output streams and that no
 * component is called.
 */
#include "GrabCommandLine.h"
#include "GrabExitStatus.h"
#include "GrabOptionsPrinter.h"
#include "GrabProgram.h"
#include "GrabRig.h"

#include <QTextStream>
#include <gtest/gtest.h>

// gtest finds this by argument-dependent lookup, so it must stay in the global namespace, beside
// GrabCommandLine; inside the unnamed namespace below it would not be found and failures would
// show a raw number. A kind other than the three tested prints as "Error", so a new kind needs its
// own branch here.
void PrintTo(GrabCommandLine::Kind kind, std::ostream* os)
{
    *os << (kind == GrabCommandLine::Kind::Run       ? "Run"
            : kind == GrabCommandLine::Kind::Help    ? "Help"
            : kind == GrabCommandLine::Kind::Version ? "Version"
                                                     : "Error");
}

namespace {

// Takes the list by value, so that prepending leaves the caller's arguments, often a table row's,
// unchanged.
GrabCommandLine parse(QStringList arguments)
{
    // The parser expects the program name first, as in a process's own argument list; without it
    // the first real argument would stand in that place.
    arguments.prepend(QStringLiteral("lumograb"));
    return parseGrabCommandLine(arguments);
}

// The baseline of the expected options: the configuration path is set and all else keeps the
// GrabOptions defaults, which is what a line with a configuration file alone must give.
GrabOptions withConfig(const char* path = "board.ini")
{
    GrabOptions options;
    options.configPath = QString::fromLatin1(path);
    return options;
}

// One accepted line with the options it must give. The name becomes part of the gtest test name,
// so it must be unique in its table and made of letters and digits.
struct GoodLine {
    const char* name;
    QStringList arguments;
    GrabOptions expected;
};

// The lower end of each range that the refusal table probes from below. Several of these are 0,
// which must arrive as a set value: an optional holding 0 is not equal to an empty one, so a
// parser that took 0 for "not given" would fail here.
GrabOptions lowestValues()
{
    GrabOptions o = withConfig();
    o.grabs = 1;
    o.channelPosition = 0;
    o.triggerMode = 0;
    o.imageType = 0;
    o.binLevel = 0;
    o.exposureMs = 1;
    // The lowest offset taken; -513 is a row of the refusal table.
    o.offset = -512;
    o.savePath = QStringLiteral("out/a.bmp");
    return o;
}

// The upper end of the same ranges. No save path is set, because the row that uses this gives no
// --save.
GrabOptions highestValues()
{
    GrabOptions o = withConfig();
    // The highest count taken; 1000001 is refused.
    o.grabs = 1000000;
    o.channelPosition = 5;
    o.triggerMode = 2;
    o.imageType = 2;
    o.binLevel = 255;
    o.exposureMs = 250;
    o.offset = 511;
    return o;
}

// Expected options that differ from the baseline by what set changes. It is a plain function
// pointer, so the lambdas in the table cannot capture anything. The path is a parameter for the
// row whose configuration file is not board.ini.
GrabOptions only(void (*set)(GrabOptions&), const char* path = "board.ini")
{
    GrabOptions o = withConfig(path);
    set(o);
    return o;
}

class GoodCommandLines : public ::testing::TestWithParam<GoodLine> { };

// Catches a lost or misrouted option value, a refused boundary value, and a setting sent that
// was never asked for (unset options must stay empty).
TEST_P(GoodCommandLines, ParseIntoTheOptions)
{
    const GrabCommandLine line = parse(GetParam().arguments);
    // Stops here if the line was refused, since comparing options would then only add noise; the
    // refusal text is printed to show why.
    ASSERT_EQ(line.kind, GrabCommandLine::Kind::Run) << line.text.toStdString();
    // Compares the structs as a whole, so an option set without being asked for fails the row as
    // surely as a wrong value does.
    EXPECT_EQ(line.options, GetParam().expected);
}

// The generator at the end names each test after its row, so a failure reads as LowestValues
// rather than as an index.
INSTANTIATE_TEST_SUITE_P(Lines, GoodCommandLines,
    ::testing::Values(GoodLine { "ConfigAloneSetsNothing", { "board.ini" }, withConfig() },
        GoodLine { "LowestValues",
            { "--grabs", "1", "--channel", "0", "--trigger", "0", "--image-type", "0", "--bin-level", "0",
                "--exposure-ms", "1", "--offset", "-512", "--save", "out/a.bmp", "board.ini" },
            lowestValues() },
        GoodLine { "HighestValuesWithEqualsSigns",
            { "board.ini", "--grabs=1000000", "--channel=5", "--trigger=2", "--image-type=2",
                "--bin-level=255", "--exposure-ms=250", "--offset=511" },
            highestValues() },
        // A negative value in its own argument must not be taken for an option.
        GoodLine { "NegativeOffsetAsSeparateArgument", { "board.ini", "--offset", "-1" },
            only([](GrabOptions& o) { o.offset = -1; }) },
        GoodLine { "LastOfARepeatedOptionWins", { "board.ini", "--grabs", "2", "--grabs", "7" },
            only([](GrabOptions& o) { o.grabs = 7; }) },
        GoodLine { "ConfigStartingWithDashAfterDoubleDash", { "--grabs", "3", "--", "-odd.ini" },
            only([](GrabOptions& o) { o.grabs = 3; }, "-odd.ini") },
        GoodLine { "SeriesWithInterval",
            { "board.ini", "--series", "20", "--every", "100", "--save", "o/a.bmp" },
            only([](GrabOptions& o) {
                // The interval is kept in milliseconds as typed, and grabs stays at its default,
                // since a series is counted in sets.
                o.seriesSets = 20;
                o.everyMs = 100;
                o.savePath = QStringLiteral("o/a.bmp");
            }) },
        GoodLine { "SeriesForSecondsAlone", { "board.ini", "--for", "60", "--save", "a.tif" },
            only([](GrabOptions& o) {
                // A duration alone is enough for a series: seriesSets stays empty, and 60 is kept
                // as seconds, not converted.
                o.forSeconds = 60;
                o.savePath = QStringLiteral("a.tif");
            }) },
        GoodLine { "StatsOfSingleGrabs", { "board.ini", "--grabs", "2", "--stats" }, only([](GrabOptions& o) {
                      // Unlike --keep-going or --append, --stats is accepted without a series.
                      o.grabs = 2;
                      o.stats = true;
                  }) },
        GoodLine { "SeriesKeepingGoingAndAppending",
            { "board.ini", "--series", "3", "--keep-going", "--append", "--save", "a.bmp" },
            only([](GrabOptions& o) {
                o.seriesSets = 3;
                o.keepGoing = true;
                // --append and --overwrite set the same field to different values, which is why
                // giving both is refused in the table below.
                o.sidecarPolicy = SidecarPolicy::Append;
                o.savePath = QStringLiteral("a.bmp");
            }) },
        GoodLine { "SeriesOverwriting", { "board.ini", "--for", "5", "--overwrite", "--save", "a.bmp" },
            only([](GrabOptions& o) {
                o.forSeconds = 5;
                o.sidecarPolicy = SidecarPolicy::Overwrite;
                o.savePath = QStringLiteral("a.bmp");
            }) }),
    [](const auto& row) { return std::string(row.param.name); });

// One refused line. Its name follows the same rule as in GoodLine.
struct BadLine {
    const char* name;
    QStringList arguments;
    // A piece the one-line reason must contain, so the operator knows what to fix.
    const char* reasonPart;
};

class BadCommandLines : public ::testing::TestWithParam<BadLine> { };

// Catches an argument that slips through (a run on a wrong value) and a refusal that does not
// say what was wrong or spreads over several lines.
TEST_P(BadCommandLines, AreRefusedWithOneClearLine)
{
    const GrabCommandLine line = parse(GetParam().arguments);
    // A line that parsed has no refusal to look at, so the text checks below are skipped then.
    ASSERT_EQ(line.kind, GrabCommandLine::Kind::Error);
    // The same prefix as on the failure lines of a run.
    EXPECT_TRUE(line.text.startsWith(QStringLiteral("lumograb: "))) << line.text.toStdString();
    EXPECT_TRUE(line.text.contains(QString::fromUtf8(GetParam().reasonPart))) << line.text.toStdString();
    // The text holds no line end, not even a final one; the program adds it when printing, as the
    // stream test below shows by counting exactly one.
    EXPECT_FALSE(line.text.contains(QLatin1Char('\n')));
}

// Number ranges are probed one step outside each end, such as 0 and 1000001 for --grabs.
// 99999999999 does not fit in 32 bits and must be refused, not cut down to some other number. Rows
// such as SeriesZero also give --save, so that the missing file path is not a second reason for
// refusal.
INSTANTIATE_TEST_SUITE_P(Lines, BadCommandLines,
    ::testing::Values(BadLine { "NoConfig", {}, "no configuration file" },
        BadLine { "OnlyOptions", { "--grabs", "2" }, "no configuration file" },
        BadLine { "TwoConfigs", { "a.ini", "b.ini" }, "\"a.ini\", \"b.ini\"" },
        BadLine { "EmptyConfig", { "" }, "configuration file name is empty" },
        BadLine { "UnknownOption", { "board.ini", "--frames", "2" }, "frames" },
        BadLine { "MissingValue", { "board.ini", "--grabs" }, "grabs" },
        BadLine { "GrabsZero", { "board.ini", "--grabs", "0" },
            "--grabs must be a whole number from 1 to 1000000" },
        BadLine { "GrabsAboveMillion", { "board.ini", "--grabs", "1000001" }, "not \"1000001\"" },
        BadLine { "GrabsBeyond32Bits", { "board.ini", "--grabs", "99999999999" }, "--grabs" },
        BadLine { "ChannelNegative", { "board.ini", "--channel", "-1" },
            "--channel must be a whole number from 0 to 5" },
        BadLine { "ChannelSix", { "board.ini", "--channel", "6" }, "--channel" },
        BadLine { "TriggerNegative", { "board.ini", "--trigger", "-1" },
            "--trigger must be a whole number from 0 to 2" },
        BadLine { "TriggerThree", { "board.ini", "--trigger", "3" }, "--trigger" },
        BadLine { "ImageTypeNegative", { "board.ini", "--image-type", "-1" }, "--image-type" },
        BadLine { "ImageTypeThree", { "board.ini", "--image-type", "3" },
            "--image-type must be a whole number from 0 to 2" },
        BadLine { "BinLevelNegative", { "board.ini", "--bin-level", "-1" },
            "--bin-level must be a whole number from 0 to 255" },
        BadLine { "BinLevel256", { "board.ini", "--bin-level", "256" }, "--bin-level" },
        BadLine { "ExposureZero", { "board.ini", "--exposure-ms", "0" },
            "--exposure-ms must be a whole number from 1 to 250" },
        BadLine { "Exposure251", { "board.ini", "--exposure-ms", "251" }, "--exposure-ms" },
        BadLine { "ExposureFraction", { "board.ini", "--exposure-ms", "2.5" }, "not \"2.5\"" },
        BadLine { "OffsetBelowRange", { "board.ini", "--offset", "-513" },
            "--offset must be a whole number from -512 to 511" },
        BadLine { "OffsetAboveRange", { "board.ini", "--offset", "512" }, "--offset" },
        BadLine { "NotANumber", { "board.ini", "--grabs", "many" }, "not \"many\"" },
        BadLine { "EmptyNumber", { "board.ini", "--offset=" }, "--offset" },
        BadLine { "EmptySavePath", { "board.ini", "--save=" }, "--save needs a file path" },
        BadLine { "SavePathWithoutFileName", { "board.ini", "--save", "out/" }, "--save needs a file path" },
        // "Whole decimal number": digits and a leading "-" alone, as the documentation says.
        BadLine { "PlusSign", { "board.ini", "--grabs", "+5" }, "not \"+5\"" },
        BadLine { "LeadingBlank", { "board.ini", "--grabs", " 5" }, "not \" 5\"" },
        BadLine { "TrailingBlank", { "board.ini", "--offset", "-5 " }, "--offset" },
        BadLine { "SeriesZero", { "board.ini", "--series", "0", "--save", "a.bmp" },
            "--series must be a whole number from 1 to 1000000" },
        BadLine { "SeriesWithoutSave", { "board.ini", "--series", "5" }, "needs --save" },
        BadLine { "SeriesWithGrabs", { "board.ini", "--series", "5", "--grabs", "2", "--save", "a.bmp" },
            "--grabs cannot be given with --series" },
        BadLine { "EveryAlone", { "board.ini", "--every", "100", "--save", "a.bmp" },
            "--every needs --series N or --for SECONDS" },
        BadLine { "ForZero", { "board.ini", "--for", "0", "--save", "a.bmp" }, "--for" },
        // Each says what it does to a series' sidecar or sets: a run of --grabs has neither.
        BadLine { "KeepGoingWithoutSeries", { "board.ini", "--grabs", "5", "--keep-going" },
            "--keep-going needs --series N or --for SECONDS" },
        BadLine { "AppendWithoutSeries", { "board.ini", "--append", "--save", "a.bmp" },
            "--append needs --series" },
        BadLine { "OverwriteWithoutSeries", { "board.ini", "--overwrite" }, "--overwrite needs --series" },
        BadLine { "AppendAndOverwrite",
            { "board.ini", "--series", "2", "--append", "--overwrite", "--save", "a.bmp" },
            "--append and --overwrite cannot be given together" }),
    [](const auto& row) { return std::string(row.param.name); });

// The help is a success, not a refusal.
TEST(GrabCommandLineHelp, ListsEveryOption)
{
    // No configuration file is given, which would otherwise be refused: the help must come before
    // that check.
    const GrabCommandLine line = parse({ QStringLiteral("--help") });
    ASSERT_EQ(line.kind, GrabCommandLine::Kind::Help);
    // The list is kept by hand, so a new option must be added here to be covered.
    for (const char* option : { "--grabs", "--channel", "--trigger", "--image-type", "--bin-level",
             "--exposure-ms", "--offset", "--save", "--series", "--every", "--for", "--keep-going",
             "--append", "--overwrite", "--stats", "--version" })
        EXPECT_TRUE(line.text.contains(QLatin1String(option))) << option;
}

// The statuses of the command line as the program gives them: a refusal touches no component and
// says nothing on standard output; the help goes to standard output with status 0.
TEST(GrabProgramCommandLine, StatusAndStreamsOfRefusalAndHelp)
{
    GrabRig rig;
    // The components point into the rig, so the rig must outlive them. All cases share them and
    // their one call log.
    const GrabComponents components = rig.components();

    // Here the arguments include the program name, because runGrabProgram gets the full list and
    // parse() is not involved.
    struct Case {
        QStringList arguments;
        int status = 0;
        bool toOut = false;
    };
    for (const Case& c :
        { Case { { "lumograb", "board.ini", "--channel", "9" }, GrabExitStatus::BadArguments, false },
            Case { { "lumograb" }, GrabExitStatus::BadArguments, false },
            Case { { "lumograb", "--help" }, GrabExitStatus::Success, true },
            Case { { "lumograb", "--help-all" }, GrabExitStatus::Success, true },
            Case { { "lumograb", "--version" }, GrabExitStatus::Success, true } }) {
        // Fresh texts for each case, so the line count below is that of one run.
        QString outText;
        QString errText;
        QTextStream out(&outText);
        QTextStream err(&errText);
        EXPECT_EQ(runGrabProgram(c.arguments, components, out, err), c.status)
            << c.arguments.join(' ').toStdString();
        // Works both ways: a refusal must leave standard output empty, and help or version must
        // write something to it.
        EXPECT_EQ(outText.isEmpty(), !c.toOut);
        // A refusal ends in exactly one line break, and a success writes none to standard error.
        EXPECT_EQ(errText.count(QLatin1Char('\n')), c.toOut ? 0 : 1) << errText.toStdString();
    }
    // Checked once after the loop, as the log gathers the calls of all cases. Setting the
    // configuration path is logged too, so not even that may have happened.
    EXPECT_EQ(rig.log.calls(), QStringList());
}

// One version for both programs, the project's: catches a version text of its own here.
TEST(GrabCommandLineVersion, IsTheProjectsVersion)
{
    const GrabCommandLine line = parse({ QStringLiteral("--version") });
    ASSERT_EQ(line.kind, GrabCommandLine::Kind::Version);
    // LUMO_VERSION must be a string literal: the compiler joins it to the text before it.
    EXPECT_EQ(line.text, QStringLiteral("lumograb " LUMO_VERSION));
}

} // namespace
