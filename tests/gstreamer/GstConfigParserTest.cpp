#include "GstConfigParser.h"
#include "BoardError.h"
#include "ConfigError.h"
#include "GstError.h"
#include "IniFileReader.h"

#include <gtest/gtest.h>

namespace {

struct ParseCase {
    const char* name;
    const char* text;
    int32_t code;
};

struct Parsed {
    Outcome outcome;
    GstConfig config;
};

// The text as the board reads a file of it, then parsed.
Parsed parseText(const QByteArray& text)
{
    Parsed parsed;
    parsed.outcome
        = GstConfigParser::parse(IniFileReader::parse(QStringLiteral("board.ini"), text), parsed.config);
    return parsed;
}

class GstConfigParserCases : public ::testing::TestWithParam<ParseCase> { };

// Each row is a mistake an operator makes in a file; the code says which one it was.
TEST_P(GstConfigParserCases, GivesTheDocumentedCode)
{
    const Outcome result = parseText(GetParam().text).outcome;
    EXPECT_EQ(result.code, GetParam().code) << qPrintable(result.reason);
    EXPECT_EQ(result.reason.isEmpty(), GetParam().code == 0);
}

INSTANTIATE_TEST_SUITE_P(Files, GstConfigParserCases,
    ::testing::Values(
        ParseCase { "good", "[board]\nbackend=gstreamer\n[sources]\nchannel0=videotestsrc\n", 0 },
        ParseCase { "unknown_key", "[sources]\nchannel0=videotestsrc\nchanel1=videotestsrc\n",
            ConfigError::UnknownKey },
        ParseCase {
            "simulated_key", "[board]\ntype=6\n[sources]\nchannel0=videotestsrc\n", ConfigError::UnknownKey },
        ParseCase { "no_source", "[board]\nbackend=gstreamer\n", GstError::NoSourceNamed },
        ParseCase { "empty_sources", "[sources]\nchannel0=\nchannel3=\n", GstError::NoSourceNamed },
        ParseCase { "width_not_number", "[board]\nwidth=wide\n[sources]\nchannel0=videotestsrc\n",
            ConfigError::BadValue },
        ParseCase {
            "width_zero", "[board]\nwidth=0\n[sources]\nchannel0=videotestsrc\n", ConfigError::OutOfRange },
        ParseCase { "width_too_large", "[board]\nwidth=10000\n[sources]\nchannel0=videotestsrc\n",
            BoardError::ImageTooLarge },
        ParseCase { "four_channels_too_many_pixels",
            "[board]\nwidth=8192\nheight=4096\n[sources]\nchannel0=videotestsrc\nchannel2=videotestsrc\n",
            BoardError::ImageTooLarge },
        ParseCase { "two_channels_at_the_limit",
            "[board]\nwidth=8192\nheight=4096\n[sources]\nchannel0=videotestsrc\nchannel1=videotestsrc\n",
            0 },
        ParseCase { "loop_two", "[sources]\nchannel0=videotestsrc\nloop=2\n", ConfigError::OutOfRange },
        ParseCase { "margin_too_small", "[sources]\nchannel0=videotestsrc\n[timing]\ngrab_margin_us=999\n",
            ConfigError::OutOfRange },
        ParseCase { "start_timeout_too_long",
            "[sources]\nchannel0=videotestsrc\n[timing]\nstart_timeout_us=60000001\n",
            ConfigError::OutOfRange },
        ParseCase { "exposure_zero", "[sources]\nchannel0=videotestsrc\n[power_on]\nexposure_us=0\n",
            ConfigError::OutOfRange },
        ParseCase { "offset_low", "[sources]\nchannel0=videotestsrc\n[power_on]\noffset=-513\n",
            ConfigError::OutOfRange },
        ParseCase {
            "stray_line", "[sources]\nchannel0=videotestsrc\njust words\n", ConfigError::ConfigSyntax }),
    [](const ::testing::TestParamInfo<ParseCase>& row) { return std::string(row.param.name); });

// The board type follows the channels that have sources, as for cameras.
TEST(GstConfigParser, BoardTypeFollowsTheSourcedChannels)
{
    EXPECT_EQ(parseText("[sources]\nchannel0=videotestsrc\nchannel1=videotestsrc\n").config.boardType(), 7);
    EXPECT_EQ(parseText("[sources]\nchannel1=videotestsrc\n").config.boardType(), 7);
    EXPECT_EQ(parseText("[sources]\nchannel3=videotestsrc\n").config.boardType(), 6);
}

// A description keeps every character GStreamer needs: properties, caps with commas, links.
TEST(GstConfigParser, KeepsTheDescriptionWhole)
{
    const Parsed result = parseText("[sources]\nchannel0=videotestsrc pattern=ball ! "
                                    "video/x-raw,width=320,height=240 ! videoflip method=1\n"
                                    "loop=1\n[power_on]\nexposure_us=2000\noffset=-10\nbin_level=90\n");
    ASSERT_EQ(result.outcome.code, 0) << qPrintable(result.outcome.reason);
    EXPECT_EQ(result.config.sources[0],
        QStringLiteral("videotestsrc pattern=ball ! video/x-raw,width=320,height=240 ! videoflip method=1"));
    EXPECT_TRUE(result.config.loop);
    EXPECT_EQ(result.config.exposureUs, 2000);
    EXPECT_EQ(result.config.offset, -10);
    EXPECT_EQ(result.config.binLevel, 90);
}

// A refused file leaves nothing of itself behind: not the sources and values read before its
// size was refused last, nor those of a config filled before.
TEST(GstConfigParser, RefusedFileLeavesTheDefaults)
{
    GstConfig config;
    const Outcome good = GstConfigParser::parse(IniFileReader::parse(QStringLiteral("good.ini"),
                                                    "[board]\nwidth=320\n[sources]\nchannel1=videotestsrc\n"),
        config);
    ASSERT_EQ(good.code, 0) << qPrintable(good.reason);
    ASSERT_EQ(config.width, 320);
    const Outcome refused = GstConfigParser::parse(
        IniFileReader::parse(QStringLiteral("bad.ini"),
            "[board]\nwidth=10000\n[power_on]\nbin_level=90\n[sources]\nchannel0=videotestsrc\nloop=1\n"),
        config);
    EXPECT_EQ(refused.code, BoardError::ImageTooLarge) << qPrintable(refused.reason);
    const GstConfig defaults;
    EXPECT_EQ(config.sources, defaults.sources);
    EXPECT_EQ(config.width, defaults.width);
    EXPECT_EQ(config.binLevel, defaults.binLevel);
    EXPECT_EQ(config.loop, defaults.loop);
    EXPECT_TRUE(config.folder.isEmpty()) << qPrintable(config.folder);
}

} // namespace
