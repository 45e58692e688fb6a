#include "CallLog.h"
#include "ComponentError.h"
#include "DriveList.h"
#include "FakeDriveSet.h"
#include "FileList.h"
#include "FilePattern.h"
#include "FileSystem.h"
#include "FolderList.h"
#include "StorageDriveSet.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

void touch(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
}

QStringList entriesOf(const FileList& list)
{
    QStringList names;
    for (int i = 0; i < list.ListCount(); ++i)
        names.append(list.List(i));
    return names;
}

QStringList foldersOf(const FolderList& list)
{
    QStringList folders;
    for (int row = 0; row < list.count(); ++row)
        folders.append(list.folderAt(row));
    return folders;
}

} // namespace

struct PatternCase {
    const char* pattern;
    const char* name;
    bool matches;
};

void PrintTo(const PatternCase& row, std::ostream* os)
{
    *os << '"' << row.pattern << "\" on \"" << row.name << '"';
}

class FilePatternTable : public ::testing::TestWithParam<PatternCase> { };

// Catches a case-sensitive match (CAM.INI missed) and the Unix reading of "*.*" (files without a
// dot missed), and a pattern list split wrongly.
TEST_P(FilePatternTable, MatchesTheClassicWay)
{
    const PatternCase& row = GetParam();
    EXPECT_EQ(matchesFilePattern(QString::fromUtf8(row.pattern), QString::fromUtf8(row.name)), row.matches)
        << row.pattern << " / " << row.name;
}

INSTANTIATE_TEST_SUITE_P(Patterns, FilePatternTable,
    ::testing::Values(PatternCase { "*.ini", "CAM.INI", true }, PatternCase { "*.ini", "cam.ini", true },
        PatternCase { "*.ini", "cam.ini.bak", false }, PatternCase { "*.ini", "cam.bmp", false },
        PatternCase { "*.*", "README", true }, PatternCase { "*.*", "a.b.c", true },
        PatternCase { "*.bmp;*.png", "x.PNG", true }, PatternCase { "*.bmp;*.png", "x.jpg", false },
        PatternCase { "?.ini", "a.ini", true }, PatternCase { "?.ini", "ab.ini", false },
        PatternCase { "", "anything", true }, PatternCase { "*.ini", "設定 1.ini", true }));

struct MountCase {
    const char* path;
    const char* drive;
};

void PrintTo(const MountCase& row, std::ostream* os) { *os << row.path; }

class MountPrefixTable : public ::testing::TestWithParam<MountCase> { };

// Catches a plain string prefix ("/mnt/usbx" taken for "/mnt/usb") and a shortest-match pick.
TEST_P(MountPrefixTable, LongestMountThatHoldsThePath)
{
    const QStringList mounts { QStringLiteral("/"), QStringLiteral("/mnt"), QStringLiteral("/mnt/usb"),
        QStringLiteral("C:\\"), QStringLiteral("D:\\data") };
    EXPECT_EQ(
        longestMountPrefix(mounts, QString::fromUtf8(GetParam().path)), QString::fromUtf8(GetParam().drive));
}

INSTANTIATE_TEST_SUITE_P(Mounts, MountPrefixTable,
    ::testing::Values(MountCase { "/mnt/usb/a", "/mnt/usb" }, MountCase { "/mnt/usb", "/mnt/usb" },
        MountCase { "/mnt/usbx", "/mnt" }, MountCase { "/home/op", "/" }, MountCase { "/", "/" },
        MountCase { "C:\\data", "C:\\" }, MountCase { "D:\\data\\x", "D:\\data" },
        MountCase { "D:\\database", "" }, MountCase { "relative", "" }));

// The drive list shows "/" first, every mount once.
TEST(StorageDriveSet, OrdersMountsRootFirstWithoutDuplicates)
{
    EXPECT_EQ(StorageDriveSet::orderedMounts({ QStringLiteral("/home"), QStringLiteral("/"),
                  QStringLiteral("/boot"), QStringLiteral("/home"), QString() }),
        (QStringList { QStringLiteral("/"), QStringLiteral("/boot"), QStringLiteral("/home") }));
}

TEST(StorageDriveSet, RealMountsHoldTheCurrentFolderAndRefuseUnknownDrives)
{
    const StorageDriveSet drives;
    ASSERT_FALSE(drives.drives().isEmpty());
    EXPECT_EQ(drives.drives().first(), QStringLiteral("/"));
    EXPECT_TRUE(drives.drives().contains(drives.driveOfPath(QDir::currentPath())));
    EXPECT_EQ(drives.rootOfDrive(QStringLiteral("/")), QStringLiteral("/"));
    EXPECT_NO_THROW(drives.enter(QStringLiteral("/")));
    try {
        drives.enter(QStringLiteral("/no/such/mount"));
        FAIL() << "an unknown drive was entered";
    } catch (const ComponentError& error) {
        EXPECT_EQ(error.number(), ErrorNumber::DeviceUnavailable);
    }
}

// The number is the classic one, the description the system's own text.
TEST(FileSystem, PlatformFailureNumbersAndDescriptions)
{
    const std::pair<int, int32_t> cases[] = { { ENOENT, ErrorNumber::PathNotFound },
        { ENOMEDIUM, ErrorNumber::DeviceUnavailable }, { EACCES, ErrorNumber::FileAccess } };
    for (const auto& [code, number] : cases) {
        const ComponentError error = platformFailure(code);
        EXPECT_EQ(error.number(), number) << code;
        EXPECT_EQ(error.description(), QString::fromLocal8Bit(std::strerror(code)));
    }
}

TEST(FileSystem, FolderExistsAndApplicationFolder)
{
    QTemporaryDir temp;
    touch(temp.filePath(QStringLiteral("file")));
    EXPECT_TRUE(folderExists(temp.path()));
    EXPECT_TRUE(folderExists(temp.path() + QStringLiteral("/"))); // the trailing separator is allowed
    EXPECT_FALSE(folderExists(temp.filePath(QStringLiteral("file"))));
    EXPECT_FALSE(folderExists(temp.filePath(QStringLiteral("missing"))));
    EXPECT_FALSE(folderExists(QString()));
    EXPECT_EQ(applicationFolder(), QDir::toNativeSeparators(QCoreApplication::applicationDirPath()));
}

// Where the save dialog starts. Catches an installed copy saving into its system folder
// (/usr/bin), a build tree no longer recognised below its top folder, a pictures folder that is
// not made, and a start in a folder that cannot be entered when it cannot be made.
TEST(FileSystem, SaveDialogStartsInTheBuildFolderOrThePicturesFolder)
{
    QTemporaryDir temp;
    QDir root(temp.path());
    for (const char* folder : { "build/src/app", "usr/bin", "home" })
        ASSERT_TRUE(root.mkpath(QString::fromUtf8(folder)));
    touch(temp.filePath(QStringLiteral("build/CMakeCache.txt")));
    touch(temp.filePath(QStringLiteral("home/plain-file")));
    const auto at = [&temp](const char* relative) {
        return QDir::toNativeSeparators(temp.filePath(QString::fromUtf8(relative)));
    };
    struct Row {
        const char* name;
        const char* executable;
        const char* pictures;
        QString expected;
    };
    const Row rows[] = {
        { "build folder itself", "build", "home/Pictures", at("build") },
        { "program below the build folder", "build/src/app", "home/Pictures", at("build/src/app") },
        { "installed copy, pictures missing", "usr/bin", "home/Pictures", at("home/Pictures") },
        { "installed copy, pictures unmakeable", "usr/bin", "home/plain-file/Pictures", QDir::homePath() },
    };
    for (const Row& row : rows) {
        EXPECT_EQ(runsFromBuildTree(at(row.executable)), row.expected == at(row.executable)) << row.name;
        EXPECT_EQ(saveDialogStartFolder(at(row.executable), at(row.pictures)), row.expected) << row.name;
        EXPECT_EQ(folderExists(at(row.pictures)), row.expected == at(row.pictures)) << row.name;
    }
    // These tests run from their build folder: its executable's folder, as before.
    EXPECT_TRUE(runsFromBuildTree(applicationFolder()));
    EXPECT_EQ(saveDialogStartFolder(), applicationFolder());
    EXPECT_FALSE(runsFromBuildTree(QStringLiteral("/usr/bin")));
}

class ListsOnTree : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(temp.isValid());
        QDir root(temp.path());
        for (const char* folder : { "A/conf/sub", "A/conf/.hidden", "A/conf/d.ini", "A/other", "B" })
            ASSERT_TRUE(root.mkpath(QString::fromUtf8(folder)));
        for (const char* file : { "CAM.INI", "b.ini", ".dot.ini", "notes.txt", "README" })
            touch(conf() + QLatin1Char('/') + QString::fromUtf8(file));
    }

    QString at(const char* relative) const { return temp.filePath(QString::fromUtf8(relative)); }
    QString conf() const { return at("A/conf"); }

    QTemporaryDir temp;
    FakeDriveSet drives { { { QStringLiteral("A:"), at("A") }, { QStringLiteral("B:"), at("B"), false } } };
};

// Catches a case-sensitive pattern, listed dot files and folders named like files.
TEST_F(ListsOnTree, FileListShowsMatchingPlainFilesNoneSelected)
{
    FileList list;
    list.Path(conf());
    list.Pattern(QStringLiteral("*.ini"));
    EXPECT_EQ(entriesOf(list), (QStringList { QStringLiteral("b.ini"), QStringLiteral("CAM.INI") }));
    EXPECT_EQ(list.ListIndex(), -1);
    EXPECT_EQ(list.FileName(), QString());
    list.Pattern(QStringLiteral("*.*"));
    EXPECT_EQ(entriesOf(list),
        (QStringList { QStringLiteral("b.ini"), QStringLiteral("CAM.INI"), QStringLiteral("notes.txt"),
            QStringLiteral("README") }));
}

// The view makes a row current on focus without selecting it; that must not count as a choice.
TEST_F(ListsOnTree, FileListSelectionRaisesClickAndRefillClearsIt)
{
    FileList list;
    list.Path(conf());
    list.Pattern(QStringLiteral("*.ini"));
    QSignalSpy clicks(&list, &FileList::Click);
    list.setCurrentRow(0, QItemSelectionModel::NoUpdate);
    EXPECT_EQ(list.ListIndex(), -1);
    list.ListIndex(1);
    EXPECT_EQ(list.FileName(), QStringLiteral("CAM.INI"));
    EXPECT_EQ(clicks.count(), 1);
    list.Path(conf()); // a new listing starts without a selection and raises nothing
    EXPECT_EQ(list.ListIndex(), -1);
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_THROW(list.ListIndex(2), ComponentError);
    list.ListIndex(-1);
    EXPECT_EQ(clicks.count(), 1);
}

TEST_F(ListsOnTree, FileListRefusesMissingFolderAndKeepsItsListing)
{
    FileList list;
    list.Path(conf());
    try {
        list.Path(at("A/missing"));
        FAIL() << "a missing folder was listed";
    } catch (const ComponentError& error) {
        EXPECT_EQ(error.number(), ErrorNumber::PathNotFound);
    }
    EXPECT_EQ(list.Path(), QDir::toNativeSeparators(conf()));
    EXPECT_EQ(list.ListCount(), 4);
}

// An unreadable folder lists nothing instead of failing or ending the application.
TEST_F(ListsOnTree, UnreadableFolderListsNothing)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads every folder";
    const QString locked = at("A/other");
    touch(locked + QStringLiteral("/x.ini"));
    ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::ExeOwner));
    FileList files;
    EXPECT_NO_THROW(files.Path(locked));
    EXPECT_EQ(files.ListCount(), 0);
    FolderList folders(drives);
    EXPECT_NO_THROW(folders.Path(locked));
    EXPECT_EQ(folders.Path(), locked);
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// Catches a list that misses the chain from the drive's root, shows hidden folders or raises Change
// for a path that did not change.
TEST_F(ListsOnTree, FolderListShowsRootDownToFolderThenSubfolders)
{
    FolderList list(drives);
    QSignalSpy changes(&list, &FolderList::Change);
    list.Path(conf());
    EXPECT_EQ(foldersOf(list), (QStringList { at("A"), conf(), at("A/conf/d.ini"), at("A/conf/sub") }));
    EXPECT_EQ(list.currentRow(), 1);
    EXPECT_EQ(changes.count(), 1);
    list.Path(conf() + QStringLiteral("/"));
    EXPECT_EQ(changes.count(), 1);
    list.Path(at("A"));
    EXPECT_EQ(foldersOf(list), (QStringList { at("A"), conf(), at("A/other") }));
    EXPECT_EQ(changes.count(), 2);
}

TEST_F(ListsOnTree, FolderListRefusesDriveNotReadyAndMissingFolder)
{
    FolderList list(drives);
    list.Path(conf());
    QSignalSpy changes(&list, &FolderList::Change);
    const std::pair<QString, int32_t> cases[]
        = { { at("B"), FakeDriveSet::NotReadyNumber }, { at("A/missing"), ErrorNumber::PathNotFound } };
    for (const auto& [path, number] : cases) {
        try {
            list.Path(path);
            ADD_FAILURE() << "entered " << path.toStdString();
        } catch (const ComponentError& error) {
            EXPECT_EQ(error.number(), number);
        }
        EXPECT_EQ(list.Path(), conf());
    }
    EXPECT_EQ(changes.count(), 0);
}

// The operator's double click enters the folder; one on a folder that vanished meanwhile is
// reported through Failed, never as an exception through Qt's event dispatch.
TEST_F(ListsOnTree, FolderListDoubleClickEntersOrReportsFailure)
{
    FolderList list(drives);
    list.resize(300, 400);
    list.show();
    list.Path(conf());
    QSignalSpy changes(&list, &FolderList::Change);
    QSignalSpy failures(&list, &FolderList::Failed);
    const auto doubleClick = [&list](const QString& folder) {
        const QRect rect = list.visualItemRect(list.item(list.rowOf(folder)));
        // A real double click: press and release, then the double-click press and its release.
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, rect.center());
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, rect.center());
    };
    doubleClick(at("A/conf/sub"));
    EXPECT_EQ(list.Path(), at("A/conf/sub"));
    EXPECT_EQ(changes.count(), 1);
    list.Path(conf());
    ASSERT_TRUE(QDir(at("A/conf/d.ini")).removeRecursively());
    doubleClick(at("A/conf/d.ini"));
    EXPECT_EQ(failures.count(), 1);
    EXPECT_EQ(list.Path(), conf());
}

TEST_F(ListsOnTree, DriveListRaisesChangeForCodeAndOperatorAndRefusesUnknownDrive)
{
    DriveList list(drives);
    EXPECT_EQ(list.count(), 2);
    EXPECT_EQ(list.Drive(), QStringLiteral("A:")); // the current folder lies on none: the first drive
    QSignalSpy changes(&list, &DriveList::Change);
    list.Drive(QStringLiteral("A:")); // no change, no notification
    EXPECT_EQ(changes.count(), 0);
    list.Drive(QStringLiteral("B:"));
    EXPECT_EQ(changes.count(), 1);
    list.setFocus();
    QTest::keyClick(&list, Qt::Key_Up); // as the operator picks the other drive
    EXPECT_EQ(list.Drive(), QStringLiteral("A:"));
    EXPECT_EQ(changes.count(), 2);
    EXPECT_THROW(list.Drive(QStringLiteral("Z:")), ComponentError);
    EXPECT_EQ(list.Drive(), QStringLiteral("A:"));
    EXPECT_EQ(changes.count(), 2);
}
