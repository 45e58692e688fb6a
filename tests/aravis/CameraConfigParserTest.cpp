/*
 * Feeds small camera files through IniFileReader::read and CameraConfigParser::parse, then checks
 * the outcome's code, its reason text and the resulting CameraConfig. One parameterised body
 * serves a table of files, whose rows give a description, the file's bytes and the expected code.
 * Two plain tests add a file with keys in all four sections, and paths from which nothing can be
 * read.
 */
#include "CameraConfigParser.h"
#include "CameraError.h"
#include "CameraTestSupport.h"
#include "ConfigError.h"
#include "ConfigFolder.h"
#include "IniFileReader.h"

#include <gtest/gtest.h>

namespace {

// The fault text also becomes the test's name through FaultName, so two rows must not reduce to
// the same letters and digits. Code 0 marks a file that must be accepted.
struct ParseCase {
    const char* fault;
    // Carries its own length, so a row can hold a NUL byte in the middle of the text.
    QByteArray text;
    int32_t code;
};

class CameraFiles : public ::testing::TestWithParam<ParseCase> { };

// Every malformed camera file gives the simulated board's code for the same mistake, or a camera code.
TEST_P(CameraFiles, GiveTheirOpenCode)
{
    ConfigFolder folder;
    CameraConfig config;
    // The reader's result goes straight into the parser, so a row checks the final code, whichever
    // of the two steps refused the file.
    const Outcome result
        = CameraConfigParser::parse(IniFileReader::read(folder.write("board.ini", GetParam().text)), config);
    EXPECT_EQ(result.code, GetParam().code) << GetParam().fault << ": " << result.reason.toStdString();
    // A reason must be there exactly when a refusal is expected; an accepted file may not carry a
    // leftover message.
    EXPECT_EQ(result.reason.isEmpty(), GetParam().code == 0) << GetParam().fault;
    if (GetParam().code == 0)
        return;
    // Every refusal names the file; all but "no camera" (the whole file's fault) name the line too.
    EXPECT_TRUE(result.reason.contains(QStringLiteral("board.ini"))) << result.reason.toStdString();
    if (GetParam().code != CameraError::NoCameraNamed) {
        EXPECT_TRUE(result.reason.contains(QStringLiteral("board.ini line "))) << result.reason.toStdString();
    }
    // Catches a refused file that leaves the cameras read before the refusal in the configuration.
    for (const QString& camera : config.cameras)
        EXPECT_TRUE(camera.isEmpty()) << GetParam().fault << ": " << camera.toStdString();
}

// The NUL row gives its length because a QByteArray built from the literal alone would end at the
// NUL: 10 bytes of section line, 10 of "channel0=A", then the NUL and B make 22. CHANNEL0 and
// [Cameras] count as repeats since case is ignored, and an unknown section is refused even without
// keys.
INSTANTIATE_TEST_SUITE_P(Files, CameraFiles,
    ::testing::Values(
        ParseCase { "a good file", "[board]\nbackend=aravis\n[cameras]\nchannel1=Basler-1234\n", 0 },
        ParseCase { "a stray line", "[cameras]\nchannel0=A\noops\n", ConfigError::ConfigSyntax },
        ParseCase { "a misspelt key", "[cameras]\nchanel0=A\n", ConfigError::UnknownKey },
        ParseCase {
            "an empty unknown section", "[cameras]\nchannel0=A\n[channel0]\n", ConfigError::UnknownKey },
        ParseCase { "a camera named twice for one channel", "[cameras]\nchannel0=A\nCHANNEL0=B\n",
            ConfigError::ConfigSyntax },
        ParseCase { "cameras given twice", "[cameras]\nchannel0=A\n[Cameras]\nchannel1=B\n",
            ConfigError::ConfigSyntax },
        ParseCase {
            "a NUL byte in an id", QByteArray("[cameras]\nchannel0=A\0B\n", 22), ConfigError::ConfigSyntax },
        ParseCase { "a number with a plus sign", "[cameras]\nchannel0=A\n[power_on]\nbin_level=+7\n",
            ConfigError::BadValue },
        ParseCase { "a huge number", "[cameras]\nchannel0=A\n[timing]\ngrab_margin_us=99999999999999999999\n",
            ConfigError::OutOfRange },
        ParseCase {
            "a simulated board key", "[cameras]\nchannel0=A\n[board]\nwidth=640\n", ConfigError::UnknownKey },
        ParseCase { "words for a number", "[cameras]\nchannel0=A\n[power_on]\nbin_level=high\n",
            ConfigError::BadValue },
        ParseCase { "an offset beyond the slider", "[cameras]\nchannel0=A\n[power_on]\noffset=512\n",
            ConfigError::OutOfRange },
        ParseCase { "a margin too short to get any frame",
            "[cameras]\nchannel0=A\n[timing]\ngrab_margin_us=0\n", ConfigError::OutOfRange },
        ParseCase { "an unbounded trigger wait",
            "[cameras]\nchannel0=A\n[timing]\ntrigger_timeout_us=5000001\n", ConfigError::OutOfRange },
        ParseCase {
            "an empty trigger line", "[cameras]\nchannel0=A\ntrigger_line=\n", ConfigError::BadValue },
        ParseCase {
            "no camera", "[board]\nbackend=aravis\n[cameras]\nchannel0=\n", CameraError::NoCameraNamed },
        ParseCase {
            "one camera twice", "[cameras]\nchannel0=A\nchannel3=A\n", CameraError::CameraNamedTwice }),
    FaultName());

// Catches lost values: each key lands in its own field, and keys are case-insensitive.
TEST(CameraConfigParser, ReadsEveryKey)
{
    ConfigFolder folder;
    CameraConfig c;
    const Outcome result = CameraConfigParser::parse(
        IniFileReader::read(folder.write("board.ini",
            "[Board]\nBackend=Aravis\n"
            "[cameras]\nchannel0=cam-a\nCHANNEL3=192.168.1.20\ntrigger_line=Line1\n"
            "[power_on]\nbin_level=7\nexposure_us=2500\noffset=-100\n"
            "[timing]\ngrab_margin_us=250000\ntrigger_timeout_us=40000\n")),
        c);
    // Stops here on a refusal, since the fields below would then say nothing about the keys.
    ASSERT_EQ(result.code, 0) << result.reason.toStdString();
    EXPECT_EQ(c.cameras[0], "cam-a");
    // Channel 1 is absent from the file, so its slot stays empty; channel 3's camera must not move
    // down into it.
    EXPECT_TRUE(c.cameras[1].isEmpty());
    EXPECT_EQ(c.cameras[3], "192.168.1.20");
    EXPECT_EQ(c.triggerLine, "Line1");
    EXPECT_EQ(c.binLevel, 7);
    EXPECT_EQ(c.exposureUs, 2500);
    // A minus sign is accepted, although the table above has a plus sign refused.
    EXPECT_EQ(c.offset, -100);
    EXPECT_EQ(c.grabMarginUs, 250000);
    EXPECT_EQ(c.triggerTimeoutUs, 40000);
    // Two cameras on channels 0 and 1 would give type 7; a camera on channel 3 needs the
    // four-channel type, 6.
    EXPECT_EQ(c.boardType(), 6);
}

TEST(CameraConfigParser, MissingFileGivesTheBoardsCode)
{
    CameraConfig config;
    // The reader's failure has to come through parse with its own code, not as a file that names
    // no camera.
    EXPECT_EQ(
        CameraConfigParser::parse(IniFileReader::read(QStringLiteral("/nonexistent/board.ini")), config).code,
        ConfigError::ConfigMissing);
    // A null path means no file was named at all, which has a different code from a named file
    // that is not there.
    EXPECT_EQ(
        CameraConfigParser::parse(IniFileReader::read(QString()), config).code, ConfigError::NoConfigPath);
}

} // namespace
