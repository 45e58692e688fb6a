#include "SeriesFileName.h"

#include <gtest/gtest.h>

namespace {

struct NameCase {
    const char* name;
    const char* entry;
    int channel;
    int32_t set;
    const char* extension; // nullptr: refused
};

// What may stand in a sidecar's files for channel's image of set, the sidecar being shot.jsonl.
// Catches names of another set or channel taken, a folder part that decides where the file is,
// and what lumograb writes refused (a folder as given, no extension, a set past six digits).
const NameCase kNames[] = {
    { "AsWrittenWithAFolder", "out/2_shot-000017.bmp", 2, 17, ".bmp" },
    { "AbsoluteFolder", "/data/run 1/0_shot-000001.png", 0, 1, ".png" },
    { "FolderAboveTheRun", "../out/0_shot-000001.pgm", 0, 1, ".pgm" },
    { "NameAlone", "1_shot-000002.tif", 1, 2, ".tif" },
    { "NoExtension", "out/3_shot-000004", 3, 4, "" },
    { "SevenDigits", "0_shot-1234567.bmp", 0, 1234567, ".bmp" },
    { "AnotherChannel", "out/1_shot-000001.bmp", 0, 1, nullptr },
    { "AnotherSet", "out/0_shot-000002.bmp", 0, 1, nullptr },
    { "ExtraLeadingZero", "0_shot-0000001.bmp", 0, 1, nullptr },
    { "AnotherStem", "0_shots-000001.bmp", 0, 1, nullptr },
    { "TwoExtensions", "0_shot-000001.bmp.gz", 0, 1, nullptr },
    { "BackslashInTheExtension", "0_shot-000001.b\\mp", 0, 1, nullptr },
    { "ControlCharacterInTheExtension", "0_shot-000001.b\tmp", 0, 1, nullptr },
    { "OtherFile", "/etc/passwd", 0, 1, nullptr },
    { "NameLongerThanAFileSystemHolds",
        "0_shot-000001."
        "bmpbmpbmpbmpbmpbmpbmpbmpbmpbmpbmpbmpbmpbmpbmpbmpbmpbmpbmpbmpbmpbmpbmpbmpbmpbmpbmpbmpbmp"
        "bmpbmpbmpbmpbmpbmpbmpbmpbmpbmpbmpbmpbmpbmpbmpbmpbmpbmpbmpbmpbmpbmpbmpbmpbmpbmpbmpbmpbmpbmpbmpbmpbmp"
        "bmpbmpbmpbmpbmpbmpbmpbmpbmpbmpbmpbmpbmpbmpbmpbmpbmpbmpbmpbmpbmpbmpbmp",
        0, 1, nullptr },
    { "FolderNamedLikeTheImage", "0_shot-000001.bmp/", 0, 1, nullptr },
    { "Empty", "", 0, 1, nullptr },
};

class SeriesFileNames : public ::testing::TestWithParam<NameCase> { };

TEST_P(SeriesFileNames, OnlyLumograbsNameForTheSetAndChannelPasses)
{
    const NameCase& c = GetParam();
    const std::optional<QString> extension
        = SeriesFileName::extensionOf(QString::fromUtf8(c.entry), QStringLiteral("shot"), c.channel, c.set);
    ASSERT_EQ(extension.has_value(), c.extension != nullptr);
    if (extension) {
        EXPECT_EQ(*extension, QString::fromUtf8(c.extension));
        EXPECT_EQ(SeriesFileName::imageName(QStringLiteral("shot"), c.channel, c.set, *extension),
            QString::fromUtf8(c.entry).section(QLatin1Char('/'), -1));
    }
}

INSTANTIATE_TEST_SUITE_P(Entries, SeriesFileNames, ::testing::ValuesIn(kNames),
    [](const auto& row) { return std::string(row.param.name); });

// Catches a stem taken from another part of the name, and one that reads "%1" as a placeholder.
TEST(SeriesFileName, StemIsTheSidecarsNameBeforeJsonl)
{
    EXPECT_EQ(SeriesFileName::stemOf(QStringLiteral("shot.tar.jsonl")), QStringLiteral("shot.tar"));
    EXPECT_EQ(SeriesFileName::stemOf(QStringLiteral("shot.json")), std::nullopt);
    EXPECT_EQ(SeriesFileName::imageName(QStringLiteral("a%1b"), 3, 12, QStringLiteral(".bmp")),
        QStringLiteral("3_a%1b-000012.bmp"));
}

} // namespace
