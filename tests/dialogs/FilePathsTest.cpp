#include "FilePaths.h"
#include "CallLog.h"

#include <gtest/gtest.h>

struct SavePathCase {
    const char* folder;
    const char* name;
    char separator;
    const char* path;
};

void PrintTo(const SavePathCase& row, std::ostream* os)
{
    *os << '"' << row.folder << "\" + \"" << row.name << '"';
}

class SavePathTable : public ::testing::TestWithParam<SavePathCase> { };

// Catches a doubled separator at a drive's root, a trimmed or validated name, an extension added
// after a name that has one, and a dot in a folder name taken for the name's extension.
TEST_P(SavePathTable, FolderNameAndDefaultExtension)
{
    const SavePathCase& row = GetParam();
    const QChar separator = QLatin1Char(row.separator);
    const QString joined
        = joinFolderAndName(QString::fromUtf8(row.folder), QString::fromUtf8(row.name), separator);
    EXPECT_EQ(withDefaultExtension(joined, QStringLiteral("bmp"), separator), QString::fromUtf8(row.path));
}

INSTANTIATE_TEST_SUITE_P(BothPathStyles, SavePathTable,
    ::testing::Values(SavePathCase { "C:\\", "a", '\\', "C:\\a.bmp" },
        SavePathCase { "C:\\data", "a", '\\', "C:\\data\\a.bmp" },
        SavePathCase { "C:\\data", "a.raw", '\\', "C:\\data\\a.raw" },
        SavePathCase { "C:\\my.dir", "a", '\\', "C:\\my.dir\\a.bmp" },
        SavePathCase { "C:\\data", "   ", '\\', "C:\\data\\   .bmp" },
        SavePathCase { "C:\\data\\", "x.bmp", '\\', "C:\\data\\x.bmp" },
        SavePathCase { "/", "a", '/', "/a.bmp" }, SavePathCase { "/data", "a", '/', "/data/a.bmp" },
        SavePathCase { "/data", "a.raw", '/', "/data/a.raw" },
        SavePathCase { "/my.dir", "a", '/', "/my.dir/a.bmp" },
        SavePathCase { "/data", "   ", '/', "/data/   .bmp" },
        SavePathCase { "/データ 保存", "画像 1", '/', "/データ 保存/画像 1.bmp" },
        // A "\" in a Linux name is a plain character, not a folder.
        SavePathCase { "/my.dir", "a\\b", '/', "/my.dir/a\\b.bmp" }));

struct JoinCase {
    const char* folder;
    char separator;
    const char* path;
};

void PrintTo(const JoinCase& row, std::ostream* os) { *os << row.folder; }

class ChooserJoinTable : public ::testing::TestWithParam<JoinCase> { };

// The chooser's result: a root folder already ends in a separator and gets no second one.
TEST_P(ChooserJoinTable, OneSeparatorBetweenFolderAndFile)
{
    const JoinCase& row = GetParam();
    EXPECT_EQ(joinFolderAndName(
                  QString::fromUtf8(row.folder), QStringLiteral("cam.ini"), QLatin1Char(row.separator)),
        QString::fromUtf8(row.path));
}

INSTANTIATE_TEST_SUITE_P(BothPathStyles, ChooserJoinTable,
    ::testing::Values(JoinCase { "c:\\", '\\', "c:\\cam.ini" },
        JoinCase { "c:\\TARK_LUMO\\Video_IniFiles", '\\', "c:\\TARK_LUMO\\Video_IniFiles\\cam.ini" },
        JoinCase { "/", '/', "/cam.ini" },
        JoinCase { "/opt/TARK_LUMO/Video_IniFiles", '/', "/opt/TARK_LUMO/Video_IniFiles/cam.ini" }));

// Without a default extension nothing is appended, not a bare trailing dot.
TEST(SavePath, EmptyDefaultExtensionAppendsNothing)
{
    EXPECT_EQ(withDefaultExtension(QStringLiteral("/data/a"), QString(), QLatin1Char('/')),
        QStringLiteral("/data/a"));
}
