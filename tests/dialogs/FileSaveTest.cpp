#include "DialogDriving.h"
#include "DriveList.h"
#include "FakeDriveSet.h"
#include "FileList.h"
#include "FileSystem.h"
#include "FolderList.h"
#include "RecordingMessageBox.h"
#include "frmFileSave.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString AppTitle = QStringLiteral("LUMOSample");

// A temporary tree with two drives: A holds the application folder and the save targets, B is not ready.
class SaveDialogOnTree : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(temp.isValid());
        QDir root(temp.path());
        for (const char* folder : { "A/app/out", "A/my.dir", "A/データ 保存", "B" })
            ASSERT_TRUE(root.mkpath(QString::fromUtf8(folder)));
        for (const char* file :
            { "app/x.bmp", "app/readme", "app/.hidden.bmp", "app/notes.txt", "データ 保存/既存 画像.bmp" })
            createFile(at("A/") + QString::fromUtf8(file));
        dialog.setApplicationFolder(at("A/app"));
        dialog.setScreenMetrics({ 15.0f, 15.0f });
        dialog.strDefaultExtension(QStringLiteral("bmp"));
    }

    QString at(const char* relative) const
    {
        return QDir::toNativeSeparators(temp.filePath(QString::fromUtf8(relative)));
    }
    QString in(const char* folder, const QString& name) const
    {
        return at(folder) + QDir::separator() + name;
    }

    // Shows the dialog with its real window and runs the operator's script on it, no nested loop.
    void show(const std::function<void(QDialog&)>& script)
    {
        dialog.setRunner([&script](QDialog& window) {
            window.show();
            script(window);
        });
        dialog.ShowModal();
    }

    // The operator goes to folder, types name and presses OK.
    void saveAs(const QString& folder, const QString& name)
    {
        show([&](QDialog& window) {
            control<FolderList>(window, "dirFile")->Path(folder);
            control<QLineEdit>(window, "txtFilename")->setText(name);
            QTest::mouseClick(control<QPushButton>(window, "cmdOK"), Qt::LeftButton);
            EXPECT_FALSE(window.isVisible());
        });
    }

    QTemporaryDir temp;
    FakeDriveSet drives { { { QStringLiteral("A:"), at("A") }, { QStringLiteral("B:"), at("B"), false } } };
    RecordingMessageBox box;
    frmFileSave dialog { drives, box, AppTitle };
};

struct SaveCase {
    const char* folder; // below the temporary tree
    const char* name;
    const char* path;
};

void PrintTo(const SaveCase& row, std::ostream* os)
{
    *os << '"' << row.folder << "\" + \"" << row.name << '"';
}

class SavePathThroughDialog : public SaveDialogOnTree, public ::testing::WithParamInterface<SaveCase> { };

} // namespace

// The real window's folder list and name box give the path; catches a trimmed name, an extension
// after a name that has one, a dotted folder suppressing the extension and lost Japanese text.
TEST_P(SavePathThroughDialog, BuildsPathFromFolderAndName)
{
    const SaveCase& row = GetParam();
    saveAs(at(row.folder), QString::fromUtf8(row.name));
    EXPECT_EQ(dialog.strFilePath(), at(row.path));
    EXPECT_TRUE(box.shown.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Paths, SavePathThroughDialog,
    ::testing::Values(SaveCase { "A", "a", "A/a.bmp" }, SaveCase { "A/app/out", "a", "A/app/out/a.bmp" },
        SaveCase { "A/app/out", "a.raw", "A/app/out/a.raw" }, SaveCase { "A/my.dir", "a", "A/my.dir/a.bmp" },
        SaveCase { "A/app/out", "   ", "A/app/out/   .bmp" },
        SaveCase { "A/app/out", " a ", "A/app/out/ a .bmp" },
        SaveCase { "A/データ 保存", "画像 1", "A/データ 保存/画像 1.bmp" }));

TEST_F(SaveDialogOnTree, EmptyNameWarnsStaysOpenAndKeepsTheResult)
{
    saveAs(at("A/app/out"), QStringLiteral("first"));
    const QString first = in("A/app/out", QStringLiteral("first.bmp"));
    show([&](QDialog& window) {
        QTest::mouseClick(control<QPushButton>(window, "cmdOK"), Qt::LeftButton);
        ASSERT_EQ(box.shown.size(), 1);
        EXPECT_EQ(box.shown[0].text, QStringLiteral("ファイル名を入力してください"));
        EXPECT_EQ(box.shown[0].title, QStringLiteral("エラー"));
        EXPECT_EQ(box.shown[0].icon, MessageIcon::Warning);
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(dialog.strFilePath(), first);
        window.close();
    });
}

// Both ways out without OK clear an earlier result.
TEST_F(SaveDialogOnTree, CancelAndCloseBoxGiveTheEmptyPath)
{
    const std::pair<const char*, std::function<void(QDialog&)>> exits[]
        = { { "Cancel",
                [](QDialog& window) {
                    QTest::mouseClick(control<QPushButton>(window, "cmdCancel"), Qt::LeftButton);
                } },
              { "close box", [](QDialog& window) { window.close(); } } };
    for (const auto& exit : exits) {
        const std::function<void(QDialog&)>& leave = exit.second;
        saveAs(at("A/app/out"), QStringLiteral("a"));
        ASSERT_FALSE(dialog.strFilePath().isEmpty());
        show([&leave](QDialog& window) {
            control<QLineEdit>(window, "txtFilename")->setText(QStringLiteral("typed"));
            leave(window);
            EXPECT_FALSE(window.isVisible());
        });
        EXPECT_EQ(dialog.strFilePath(), QString()) << exit.first;
    }
}

// Catches the Unix reading of "*.*" (readme missing) and listed dot files.
TEST_F(SaveDialogOnTree, WithoutPatternEveryPlainFileIsListed)
{
    show([](QDialog& window) {
        auto* files = control<FileList>(window, "filFile");
        EXPECT_EQ(files->Pattern(), QStringLiteral("*.*"));
        EXPECT_EQ(entriesOf(*files),
            (QStringList { QStringLiteral("notes.txt"), QStringLiteral("readme"), QStringLiteral("x.bmp") }));
        window.close();
    });
}

// Setting the pattern builds and prepares the window at once, still hidden; showing uses that window.
TEST_F(SaveDialogOnTree, PatternPreparesHiddenWindowInApplicationFolder)
{
    dialog.strPattern(QStringLiteral("*.BMP"));
    QDialog* prepared = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QStringLiteral("frmFileSave"))
            prepared = qobject_cast<QDialog*>(widget);
    }
    ASSERT_NE(prepared, nullptr);
    EXPECT_FALSE(prepared->isVisible());
    EXPECT_EQ(control<FolderList>(*prepared, "dirFile")->Path(), at("A/app"));
    EXPECT_EQ(entriesOf(*control<FileList>(*prepared, "filFile")), QStringList { QStringLiteral("x.bmp") });
    show([prepared](QDialog& window) {
        EXPECT_EQ(&window, prepared);
        window.close();
    });
}

// Whatever the last showing did, the next starts in the application folder with an empty name box
// and the latest pattern.
TEST_F(SaveDialogOnTree, NextShowingStartsAgainInApplicationFolder)
{
    dialog.strPattern(QStringLiteral("*.bmp"));
    saveAs(at("A/app/out"), QStringLiteral("a"));
    show([this](QDialog& window) {
        EXPECT_EQ(control<DriveList>(window, "drvFile")->Drive(), QStringLiteral("A:"));
        EXPECT_EQ(control<FolderList>(window, "dirFile")->Path(), at("A/app"));
        EXPECT_EQ(control<FileList>(window, "filFile")->Path(), at("A/app"));
        EXPECT_EQ(control<FileList>(window, "filFile")->Pattern(), QStringLiteral("*.bmp"));
        EXPECT_EQ(control<QLineEdit>(window, "txtFilename")->text(), QString());
        window.close();
    });
}

// Selecting a file puts its bare name into the name box; OK joins it with the folder unchanged.
TEST_F(SaveDialogOnTree, FileChoiceFillsTheNameBox)
{
    const std::pair<const char*, QString> choices[]
        = { { "A/app", QStringLiteral("x.bmp") }, { "A/データ 保存", QStringLiteral("既存 画像.bmp") } };
    for (const auto& [folder, name] : choices) {
        show([&, folder = folder, name = name](QDialog& window) {
            control<FolderList>(window, "dirFile")->Path(at(folder));
            clickFile(*control<FileList>(window, "filFile"), name);
            EXPECT_EQ(control<QLineEdit>(window, "txtFilename")->text(), name);
            QTest::mouseClick(control<QPushButton>(window, "cmdOK"), Qt::LeftButton);
        });
        EXPECT_EQ(dialog.strFilePath(), in(folder, name));
    }
}

// Message without icon under the application's title; then the drive of the folder shown before.
TEST_F(SaveDialogOnTree, DriveNotReadyIsReportedAndThePreviousDriveRestored)
{
    show([this](QDialog& window) {
        auto* driveList = control<DriveList>(window, "drvFile");
        driveList->setFocus();
        QTest::keyClick(driveList, Qt::Key_Down); // the operator picks B:
        ASSERT_EQ(box.shown.size(), 1);
        EXPECT_EQ(box.shown[0].text, QStringLiteral("71 : Disk not ready"));
        EXPECT_EQ(box.shown[0].title, AppTitle);
        EXPECT_EQ(box.shown[0].icon, MessageIcon::None);
        EXPECT_EQ(driveList->Drive(), QStringLiteral("A:"));
        EXPECT_EQ(control<FolderList>(window, "dirFile")->Path(), at("A"));
        EXPECT_EQ(control<FileList>(window, "filFile")->Path(), at("A"));
        window.close();
    });
}

// A start folder on a drive other than the one the drive list starts on (a separate /home mount):
// the drive box shows that drive and the folder list that folder. Catches the folder set before the
// drive, whose drive change then takes the folder list to the drive's root.
TEST_F(SaveDialogOnTree, StartFolderOnAnotherDriveShowsThatDriveAndFolder)
{
    ASSERT_TRUE(QDir(temp.path()).mkpath(QStringLiteral("H/operator/Pictures")));
    createFile(at("H/operator/Pictures/shot.bmp"));
    const CurrentFolder onFirstDrive(at("A")); // where the drive list starts
    FakeDriveSet mounts { { { QStringLiteral("A:"), at("A") }, { QStringLiteral("H:"), at("H") } } };
    frmFileSave onHome { mounts, box, AppTitle };
    onHome.setScreenMetrics({ 15.0f, 15.0f });
    onHome.setApplicationFolder(at("H/operator/Pictures"));
    bool shown = false;
    onHome.setRunner([&](QDialog& window) {
        shown = true;
        EXPECT_EQ(control<DriveList>(window, "drvFile")->Drive(), QStringLiteral("H:"));
        EXPECT_EQ(control<FolderList>(window, "dirFile")->Path(), at("H/operator/Pictures"));
        const auto* files = control<FileList>(window, "filFile");
        EXPECT_EQ(files->Path(), at("H/operator/Pictures"));
        EXPECT_EQ(entriesOf(*files), QStringList { QStringLiteral("shot.bmp") });
        window.close();
    });
    onHome.ShowModal();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(box.shown.isEmpty());
}

// An application folder that cannot be entered is reported once; the dialog still opens and works.
TEST_F(SaveDialogOnTree, UnusableApplicationFolderIsReportedNotFatal)
{
    dialog.setApplicationFolder(at("A/gone"));
    show([this](QDialog& window) {
        ASSERT_EQ(box.shown.size(), 1);
        EXPECT_EQ(box.shown[0].text, QStringLiteral("76 : Path not found"));
        EXPECT_EQ(box.shown[0].title, AppTitle);
        control<FolderList>(window, "dirFile")->Path(at("A/app/out"));
        control<QLineEdit>(window, "txtFilename")->setText(QStringLiteral("a"));
        QTest::mouseClick(control<QPushButton>(window, "cmdOK"), Qt::LeftButton);
    });
    EXPECT_EQ(dialog.strFilePath(), in("A/app/out", QStringLiteral("a.bmp")));
}

// QDialog closes on Escape and presses an auto-default button on Enter; here Enter in the name box
// presses nothing and Escape does not cancel. Enter on the focused OK presses it.
TEST_F(SaveDialogOnTree, EnterInNameBoxAndEscapeDoNothing)
{
    show([this](QDialog& window) {
        for (const QPushButton* button : window.findChildren<QPushButton*>()) {
            EXPECT_FALSE(button->autoDefault());
            EXPECT_FALSE(button->isDefault());
        }
        auto* name = control<QLineEdit>(window, "txtFilename");
        name->setFocus();
        QTest::keyClicks(name, QStringLiteral("typed"));
        QTest::keyClick(name, Qt::Key_Return);
        QTest::keyClick(name, Qt::Key_Escape);
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(dialog.strFilePath(), QString());
        auto* ok = control<QPushButton>(window, "cmdOK");
        ok->setFocus();
        QTest::keyClick(ok, Qt::Key_Return);
        EXPECT_FALSE(window.isVisible());
    });
    EXPECT_EQ(dialog.strFilePath(), in("A/app", QStringLiteral("typed.bmp")));
    EXPECT_TRUE(box.shown.isEmpty());
}

// The dialog opens where the windowing system puts a new window that nobody moved, as a plain
// window of its size lands; catches the toolkit centring it over the screen.
TEST_F(SaveDialogOnTree, OpensAtTheWindowingSystemsDefaultPosition)
{
    show([](QDialog& window) {
        QWidget plain;
        plain.resize(window.size());
        plain.show();
        EXPECT_EQ(window.frameGeometry().topLeft(), plain.frameGeometry().topLeft());
        window.close();
    });
}

// Places at 15 twips per pixel; catches a control placed or sized wrongly, a fixed window, a wrong
// caption, focus order or first focus.
TEST_F(SaveDialogOnTree, WindowTextsPlacesAndFocusOrder)
{
    show([](QDialog& window) {
        EXPECT_EQ(window.windowTitle(), QStringLiteral("ファイル保存"));
        EXPECT_EQ(window.size(), QSize(468, 234));
        EXPECT_NE(window.minimumSize(), window.maximumSize());
        const Qt::WindowFlags flags = window.windowFlags();
        EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
        EXPECT_TRUE(flags & Qt::WindowMaximizeButtonHint);
        EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
        const std::pair<const char*, const char*> texts[]
            = { { "Label1", "保存ファイル名" }, { "Label2", "ドライブ" }, { "Label3", "フォルダ" } };
        for (const auto& [name, text] : texts)
            EXPECT_EQ(control<QLabel>(window, name)->text(), QString::fromUtf8(text)) << name;
        EXPECT_EQ(control<QPushButton>(window, "cmdOK")->text(), QStringLiteral("OK"));
        EXPECT_EQ(control<QPushButton>(window, "cmdCancel")->text(), QStringLiteral("Cancel"));
        expectPlaces(window,
            { { "Label2", { 8, 8, 49, 17 } }, { "drvFile", { 8, 24, 225, 20 } },
                { "Label3", { 8, 56, 49, 13 } }, { "dirFile", { 8, 72, 225, 132 } },
                { "Label1", { 240, 8, 89, 17 } }, { "txtFilename", { 240, 24, 225, 22 } },
                { "filFile", { 240, 72, 225, 126 } }, { "cmdOK", { 256, 204, 97, 25 } },
                { "cmdCancel", { 360, 204, 97, 25 } } });
        EXPECT_EQ(tabOrder(window),
            (QStringList { QStringLiteral("cmdCancel"), QStringLiteral("cmdOK"), QStringLiteral("filFile"),
                QStringLiteral("dirFile"), QStringLiteral("drvFile"), QStringLiteral("txtFilename") }));
        EXPECT_EQ(window.focusWidget(), control<QWidget>(window, "cmdCancel"));
        window.resize(700, 500); // controls keep their design places
        EXPECT_EQ(control<QWidget>(window, "cmdCancel")->geometry(), QRect(360, 204, 97, 25));
        window.close();
    });
}

// Without a folder from the test the dialog asks the platform for its first folder: these tests run
// from their build folder, so that is the executable's folder, as the installed rule keeps it.
TEST(SaveDialogStart, FirstFolderComesFromThePlatform)
{
    FakeDriveSet drives { { { QStringLiteral("/"), QStringLiteral("/") } } };
    RecordingMessageBox box;
    frmFileSave dialog { drives, box, AppTitle };
    dialog.setScreenMetrics({ 15.0f, 15.0f });
    dialog.setRunner([](QDialog& window) {
        EXPECT_EQ(control<FolderList>(window, "dirFile")->Path(), applicationFolder());
        window.close();
    });
    dialog.ShowModal();
    EXPECT_TRUE(box.shown.isEmpty());
}
