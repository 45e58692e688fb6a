#include "ChannelPath.h"
#include "CallLog.h"

#include <QDir>
#include <gtest/gtest.h>

struct ChannelPathCase {
    const char* chosen;
    int channel;
    char separator;
    const char* expected;
};

void PrintTo(const ChannelPathCase& row, std::ostream* os)
{
    *os << row.chosen << " channel " << row.channel;
}

class ChannelPathTable : public ::testing::TestWithParam<ChannelPathCase> { };

// Catches the prefix put in front of the folder, a separator lost or doubled, the first instead of
// the last separator taken, an extension enforced or dropped, and names with multibyte characters cut.
TEST_P(ChannelPathTable, DigitAndUnderscoreInFrontOfTheName)
{
    const ChannelPathCase& row = GetParam();
    EXPECT_EQ(channelFilePath(QString::fromUtf8(row.chosen), row.channel, QLatin1Char(row.separator)),
        QString::fromUtf8(row.expected));
}

INSTANTIATE_TEST_SUITE_P(BothPathStyles, ChannelPathTable,
    ::testing::Values(ChannelPathCase { "C:\\data\\a.bmp", 0, '\\', "C:\\data\\0_a.bmp" },
        ChannelPathCase { "C:\\data\\a.bmp", 3, '\\', "C:\\data\\3_a.bmp" },
        ChannelPathCase { "C:\\a.bmp", 1, '\\', "C:\\1_a.bmp" },
        ChannelPathCase { "C:\\data\\x.raw", 2, '\\', "C:\\data\\2_x.raw" },
        ChannelPathCase { "C:\\my.dir\\sub\\x.bmp", 0, '\\', "C:\\my.dir\\sub\\0_x.bmp" },
        ChannelPathCase { "/data/a.bmp", 0, '/', "/data/0_a.bmp" },
        ChannelPathCase { "/a.bmp", 3, '/', "/3_a.bmp" },
        ChannelPathCase { "/data/x.raw", 1, '/', "/data/1_x.raw" },
        ChannelPathCase { "/データ 保存/画像 1.bmp", 2, '/', "/データ 保存/2_画像 1.bmp" },
        // A "\" in a Linux name is a plain character, not a folder.
        ChannelPathCase { "/data/a\\b.bmp", 0, '/', "/data/0_a\\b.bmp" },
        // No folder part at all: the name alone gets the prefix.
        ChannelPathCase { "a.bmp", 1, '/', "1_a.bmp" }));

// The one-argument form uses the platform's separator, so the same rule holds on Windows and Linux.
TEST(ChannelPath, UsesTheNativeSeparator)
{
    const QString chosen
        = QDir::separator() + QStringLiteral("data") + QDir::separator() + QStringLiteral("a.bmp");
    EXPECT_EQ(channelFilePath(chosen, 2), channelFilePath(chosen, 2, QDir::separator()));
    EXPECT_TRUE(channelFilePath(chosen, 2).endsWith(QDir::separator() + QStringLiteral("2_a.bmp")));
}
