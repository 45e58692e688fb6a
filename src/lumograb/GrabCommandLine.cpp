/*
 * Turns the argument list into one GrabCommandLine: options to run with, a text to print, or a
 * refusal. declareOptions() tells Qt's parser what exists, then the integer options are read and
 * range-checked from one table, and checkSeries() tests how the options fit together. Helpers
 * report a problem as an optional reason, empty when all is well, and the first reason found
 * becomes the refusal. The order matters: the checks on combinations read values that the earlier
 * steps have stored.
 */
#include "GrabCommandLine.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QRegularExpression>
#include <array>

namespace {

// One integer option: its name, help line, the range it accepts and where its value goes.
struct IntegerOption {
    // The name is written without its dashes; the same string declares the option, looks it up and
    // names it in a refusal.
    const char* name;
    const char* valueName;
    const char* description;
    // Both ends of the range are accepted.
    int32_t minimum;
    int32_t maximum;
    // A plain function pointer is enough because the lambdas in the table capture nothing. It runs
    // only after the range check, so it stores the value unchecked.
    void (*store)(GrabOptions& options, int32_t value);
};

// The ranges are those of the application's lists and sliders, so a script can set nothing the
// operator could not.
const std::array<IntegerOption, 10> kIntegerOptions { {
    { "grabs", "N", "Number of grabs, 1..1000000 (default 1).", 1, 1000000,
        [](GrabOptions& o, int32_t v) { o.grabs = v; } },
    { "channel", "POSITION",
        "Channel-list position: the channels first, then the pairs (four channels: 0..3, CH0-1 4, "
        "CH2-3 5; two channels: 0..1, CH0-1 2, CH2-3 3).",
        0, 5, [](GrabOptions& o, int32_t v) { o.channelPosition = v; } },
    { "trigger", "T", "Trigger mode: 0 normal, 1 internal (software), 2 external.", 0, 2,
        [](GrabOptions& o, int32_t v) { o.triggerMode = v; } },
    { "image-type", "T", "Image type: 0 8-bit grey, 1 binarized 1 bit per pixel, 2 both.", 0, 2,
        [](GrabOptions& o, int32_t v) { o.imageType = v; } },
    { "bin-level", "L", "Hardware binarization level, 0..255.", 0, 255,
        [](GrabOptions& o, int32_t v) { o.binLevel = v; } },
    { "exposure-ms", "E", "Exposure in whole milliseconds, 1..250 (trigger modes only).", 1, 250,
        [](GrabOptions& o, int32_t v) { o.exposureMs = v; } },
    { "offset", "O", "Video offset, -512..511.", -512, 511, [](GrabOptions& o, int32_t v) { o.offset = v; } },
    { "series", "N",
        "Record a series of up to N sets, 1..1000000: each set one grab, four numbered files and a line in "
        "the JSON Lines sidecar (needs --save).",
        1, 1000000, [](GrabOptions& o, int32_t v) { o.seriesSets = v; } },
    { "every", "MS",
        "In a series, one set every MS milliseconds on a fixed grid from the series' start, 0..86400000 "
        "(default 0: back to back).",
        0, 86400000, [](GrabOptions& o, int32_t v) { o.everyMs = v; } },
    { "for", "SECONDS", "Record a series for at most SECONDS seconds, 1..31536000 (needs --save).", 1,
        31536000, [](GrabOptions& o, int32_t v) { o.forSeconds = v; } },
} };

// These names are used both to declare an option and to ask for it. One that differed between the
// two places would never be found set.
const char kSaveOption[] = "save";
const char kKeepGoingOption[] = "keep-going";
const char kAppendOption[] = "append";
const char kOverwriteOption[] = "overwrite";
const char kStatsOption[] = "stats";
const char kHint[] = " (lumograb --help lists the options)";

// Starts from a fresh result, so options read before the problem was found do not reach the
// caller.
GrabCommandLine refusal(const QString& reason)
{
    GrabCommandLine result;
    result.kind = GrabCommandLine::Kind::Error;
    result.text = QStringLiteral("lumograb: ") + reason + QLatin1String(kHint);
    return result;
}

void declareOptions(QCommandLineParser& parser)
{
    parser.setApplicationDescription(QStringLiteral(
        "Opens the capture board with CONFIG.ini, grabs and optionally saves the four channel images."));
    parser.addHelpOption();
    parser.addOption(
        QCommandLineOption(QStringLiteral("version"), QStringLiteral("Prints the version and exits.")));
    parser.addPositionalArgument(
        QStringLiteral("CONFIG.ini"), QStringLiteral("The board's configuration file."));
    // A value name makes Qt expect a value after the option. The options below that are declared
    // without one are plain switches.
    for (const IntegerOption& option : kIntegerOptions)
        parser.addOption(QCommandLineOption(QString::fromLatin1(option.name),
            QString::fromLatin1(option.description), QString::fromLatin1(option.valueName)));
    parser.addOption(QCommandLineOption(QString::fromLatin1(kSaveOption),
        QStringLiteral("Save the four images as FOLDER/0_NAME .. FOLDER/3_NAME for PATH = FOLDER/NAME."),
        QStringLiteral("PATH")));
    parser.addOption(QCommandLineOption(QString::fromLatin1(kKeepGoingOption),
        QStringLiteral("In a series, a set whose grab fails gets its sidecar line and the series goes on; "
                       "the status is 6 at the end when any set failed.")));
    parser.addOption(QCommandLineOption(QString::fromLatin1(kAppendOption),
        QStringLiteral(
            "In a series, add to an existing sidecar, numbering the sets on from its last line.")));
    parser.addOption(QCommandLineOption(QString::fromLatin1(kStatsOption),
        QStringLiteral("After each grab, one line per captured channel with its levels: minimum, maximum, "
                       "mean, standard deviation, the pixels at 0 and at 255, and the share above the "
                       "binarization level; in a series also in the sidecar's frames.")));
    parser.addOption(QCommandLineOption(QString::fromLatin1(kOverwriteOption),
        QStringLiteral("In a series, replace an existing sidecar (without --append or --overwrite an "
                       "existing sidecar is refused).")));
}

// Digits with an optional "-" and nothing else: QString::toInt would also take "+5" and " 5".
bool isWholeDecimal(const QString& text)
{
    static const QRegularExpression digits(QStringLiteral("^-?[0-9]+$"));
    return digits.match(text).hasMatch();
}

// Reads every integer option that was given; the first bad one refuses the whole line.
std::optional<QString> readIntegers(const QCommandLineParser& parser, GrabOptions& options)
{
    // Goes in the table's order, not the command line's: with both --offset and --grabs out of
    // range, the refusal names --grabs.
    for (const IntegerOption& option : kIntegerOptions) {
        const QString name = QString::fromLatin1(option.name);
        // An option not given keeps its default from GrabOptions, which for most of them is empty,
        // so that nothing is sent to the board.
        if (!parser.isSet(name))
            continue;
        // For an option given more than once Qt returns the last value, and only that one is
        // checked.
        const QString text = parser.value(name);
        bool ok = false;
        // Text of the wrong form leaves ok false. So does a number too large for an int, such as
        // 99999999999, which passes the pattern but fails in toInt().
        const int value = isWholeDecimal(text) ? text.toInt(&ok, 10) : 0;
        // For --exposure-ms, 250 is stored, while 251 converts well and is refused by the maximum.
        if (!ok || value < option.minimum || value > option.maximum)
            return QStringLiteral("--%1 must be a whole number from %2 to %3, not \"%4\"")
                .arg(name, QString::number(option.minimum), QString::number(option.maximum), text);
        option.store(options, value);
    }
    return std::nullopt;
}

// A series saves every set and grabs once per set, so it needs --save and takes no --grabs.
std::optional<QString> checkSeries(const QCommandLineParser& parser, const GrabOptions& options)
{
    if (!options.isSeries()) {
        // Presence counts, not the value: --every 0 is refused outside a series although 0 is the
        // default.
        for (const char* option : { "every", kKeepGoingOption, kAppendOption, kOverwriteOption })
            if (parser.isSet(QString::fromLatin1(option)))
                return QStringLiteral("--%1 needs --series N or --for SECONDS").arg(QLatin1String(option));
        return std::nullopt;
    }
    // Even --grabs 1 is refused here, since the test is whether the option was given.
    if (parser.isSet(QStringLiteral("grabs")))
        return QStringLiteral("--grabs cannot be given with --series or --for: a series grabs once per set");
    // The sidecar's path and the names of the numbered files are both derived from this path.
    if (options.savePath.isEmpty())
        return QStringLiteral("a series (--series or --for) needs --save PATH");
    if (parser.isSet(QString::fromLatin1(kAppendOption))
        && parser.isSet(QString::fromLatin1(kOverwriteOption)))
        return QStringLiteral("--append and --overwrite cannot be given together: one keeps the sidecar, the "
                              "other replaces it");
    return std::nullopt;
}

} // namespace

GrabCommandLine parseGrabCommandLine(const QStringList& arguments)
{
    QCommandLineParser parser;
    declareOptions(parser);
    // parse() only reports an error, where process() would print it and end the program itself. An
    // unknown option is refused here, even beside --help.
    if (!parser.parse(arguments))
        return refusal(parser.errorText());
    // addHelpOption() also lists --help-all; lumograb has no Qt options of note, so both print the help.
    if (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all"))) {
        GrabCommandLine help;
        help.kind = GrabCommandLine::Kind::Help;
        help.text = parser.helpText();
        return help;
    }
    // Help and version are answered before the configuration file is asked for, so both work
    // without one. Help wins when both are given.
    if (parser.isSet(QStringLiteral("version"))) {
        GrabCommandLine version;
        version.kind = GrabCommandLine::Kind::Version;
        version.text = QStringLiteral("lumograb " LUMO_VERSION);
        return version;
    }

    const QStringList positional = parser.positionalArguments();
    if (positional.isEmpty())
        return refusal(QStringLiteral("no configuration file given"));
    // Both values go into one arg() call, so a file name containing "%1" is shown as it stands.
    // Two names give: not 2: "a.ini", "b.ini".
    if (positional.size() > 1)
        return refusal(
            QStringLiteral("one configuration file expected, not %1: \"%2\"")
                .arg(QString::number(positional.size()), positional.join(QStringLiteral("\", \""))));
    if (positional.first().isEmpty())
        return refusal(QStringLiteral("the configuration file name is empty"));

    GrabCommandLine result;
    result.kind = GrabCommandLine::Kind::Run;
    result.options.configPath = positional.first();
    // Values are stored as they are read, so some may be set already when a later one is refused;
    // returning refusal() drops them.
    if (const auto reason = readIntegers(parser, result.options))
        return refusal(*reason);
    // Without --save the path stays empty, which means no saving. An empty value given on purpose
    // is therefore refused rather than taken for that.
    if (parser.isSet(QString::fromLatin1(kSaveOption))) {
        result.options.savePath = parser.value(QString::fromLatin1(kSaveOption));
        // A path ending in a separator names a folder without a file name: "0_" would be a file.
        if (result.options.savePath.isEmpty() || result.options.savePath.endsWith(QLatin1Char('/')))
            return refusal(QStringLiteral("--save needs a file path such as images/a.bmp, not \"%1\"")
                               .arg(result.options.savePath));
    }
    // Has to follow the two steps above: whether this is a series depends on the stored --series
    // and --for values, and the check also reads savePath.
    if (const auto reason = checkSeries(parser, result.options))
        return refusal(*reason);
    // checkSeries() has refused --keep-going outside a series by now; --stats is good for single
    // grabs too.
    result.options.keepGoing = parser.isSet(QString::fromLatin1(kKeepGoingOption));
    result.options.stats = parser.isSet(QString::fromLatin1(kStatsOption));
    // At most one of the two can be set here, so the order of the tests does not matter. With
    // neither, the policy stays New and an existing sidecar is refused.
    if (parser.isSet(QString::fromLatin1(kAppendOption)))
        result.options.sidecarPolicy = SidecarPolicy::Append;
    else if (parser.isSet(QString::fromLatin1(kOverwriteOption)))
        result.options.sidecarPolicy = SidecarPolicy::Overwrite;
    return result;
}
