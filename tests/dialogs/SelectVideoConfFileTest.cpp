#include "DialogDriving.h"
#include "DriveList.h"
#include "FakeDriveSet.h"
#include "FileList.h"
#include "FolderList.h"
#include "RecordingMessageBox.h"
#include "frmSelectVideoConfFile.h"

#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString ErrorTitle = QStringLiteral("エラー");
const QString NotSelected = QStringLiteral("ビデオ設定ファイルが選択されていません");

// A temporary tree with two drives: A holds the default folder and the current folder, B is not ready.
class ChooserOnTree : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(temp.isValid());
        QDir root(temp.path());
        for (const char* folder : { "A/TARK_LUMO/Video_IniFiles/sub", "A/work", "B" })
            ASSERT_TRUE(root.mkpath(QString::fromUtf8(folder)));
        for (const char* file : { "CAM.INI", "b.ini", ".dot.ini", "notes.txt" })
            createFile(defaultFolder() + QLatin1Char('/') + QString::fromUtf8(file));
        createFile(at("A/root.ini"));
        createFile(at("A/work/here.ini"));
        createFile(at("A/work/there.txt"));
        current = std::make_unique<CurrentFolder>(at("A/work"));
        chooser.setDefaultFolder(defaultFolder(), QStringLiteral("A:"));
        chooser.setScreenMetrics({ 15.0f, 15.0f });
    }

    QString at(const char* relative) const
    {
        return QDir::toNativeSeparators(temp.filePath(QString::fromUtf8(relative)));
    }
    QString defaultFolder() const { return at("A/TARK_LUMO/Video_IniFiles"); }

    // Shows the chooser with its real window and runs the operator's script on it, no nested loop.
    void show(const std::function<void(QDialog&)>& script)
    {
        chooser.setRunner([&script](QDialog& window) {
            window.show();
            script(window);
        });
        chooser.ShowModal();
    }

    QTemporaryDir temp;
    std::unique_ptr<CurrentFolder> current;
    FakeDriveSet drives { { { QStringLiteral("A:"), at("A") }, { QStringLiteral("B:"), at("B"), false } } };
    RecordingMessageBox box;
    frmSelectVideoConfFile chooser { drives, box, QStringLiteral("LUMOSample") };
};

} // namespace

// Catches a listing of the wrong folder, of dot files or of other extensions, and a preselected file.
TEST_F(ChooserOnTree, OpensInDefaultFolderListingOnlyIniFilesNoneSelected)
{
    show([this](QDialog& window) {
        EXPECT_EQ(control<DriveList>(window, "drvConfFile")->Drive(), QStringLiteral("A:"));
        EXPECT_EQ(control<FolderList>(window, "dirConfFile")->Path(), defaultFolder());
        auto* files = control<FileList>(window, "filConfFile");
        EXPECT_EQ(files->Path(), defaultFolder());
        EXPECT_EQ(files->Pattern(), QStringLiteral("*.ini"));
        EXPECT_EQ(entriesOf(*files), (QStringList { QStringLiteral("b.ini"), QStringLiteral("CAM.INI") }));
        EXPECT_EQ(files->ListIndex(), -1);
        window.close(); // the close box at the very first showing
        EXPECT_FALSE(window.isVisible());
    });
    EXPECT_EQ(chooser.strVideoConfFilePath(), QString());
    EXPECT_TRUE(box.shown.isEmpty());
}

// The load sets the fixed default drive, not the drive that holds the default folder: with the
// folder on another drive (a mount of its own under /opt) the drive list still shows the default.
TEST_F(ChooserOnTree, LoadSetsTheFixedDefaultDriveWhereverTheFolderLies)
{
    ASSERT_TRUE(QDir(temp.path()).mkpath(QStringLiteral("C/Video_IniFiles")));
    FakeDriveSet threeDrives { { { QStringLiteral("A:"), at("A") }, { QStringLiteral("B:"), at("B"), false },
        { QStringLiteral("C:"), at("C") } } };
    frmSelectVideoConfFile onThree { threeDrives, box, QStringLiteral("LUMOSample") };
    onThree.setDefaultFolder(at("C/Video_IniFiles"), QStringLiteral("A:"));
    onThree.setRunner([this](QDialog& window) {
        window.show();
        EXPECT_EQ(control<DriveList>(window, "drvConfFile")->Drive(), QStringLiteral("A:"));
        EXPECT_EQ(control<FolderList>(window, "dirConfFile")->Path(), at("C/Video_IniFiles"));
        window.close();
    });
    onThree.ShowModal();
    EXPECT_TRUE(box.shown.isEmpty());
}

TEST_F(ChooserOnTree, OpensInCurrentFolderWhenDefaultFolderIsAbsent)
{
    // The absent default's drive is the one that is not ready: it must not even be tried.
    chooser.setDefaultFolder(at("A/missing"), QStringLiteral("B:"));
    show([this](QDialog& window) {
        EXPECT_EQ(control<DriveList>(window, "drvConfFile")->Drive(), QStringLiteral("A:"));
        EXPECT_EQ(control<FolderList>(window, "dirConfFile")->Path(), at("A/work"));
        auto* files = control<FileList>(window, "filConfFile");
        EXPECT_EQ(entriesOf(*files), QStringList { QStringLiteral("here.ini") });
        EXPECT_EQ(files->ListIndex(), -1);
        window.close();
    });
    EXPECT_TRUE(box.shown.isEmpty());
    EXPECT_FALSE(drives.entered.contains(QStringLiteral("B:")));
}

TEST_F(ChooserOnTree, OkWithoutSelectionWarnsAndStaysThenOkWithSelectionCloses)
{
    chooser.strVideoConfFilePath(QStringLiteral("previous.ini"));
    show([this](QDialog& window) {
        auto* ok = control<QPushButton>(window, "cmdOK");
        QTest::mouseClick(ok, Qt::LeftButton);
        ASSERT_EQ(box.shown.size(), 1);
        EXPECT_EQ(box.shown[0].text, NotSelected);
        EXPECT_EQ(box.shown[0].title, ErrorTitle);
        EXPECT_EQ(box.shown[0].icon, MessageIcon::Warning);
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(chooser.strVideoConfFilePath(), QStringLiteral("previous.ini"));
        clickFile(*control<FileList>(window, "filConfFile"), QStringLiteral("CAM.INI"));
        QTest::mouseClick(ok, Qt::LeftButton);
        EXPECT_FALSE(window.isVisible());
    });
    EXPECT_EQ(
        chooser.strVideoConfFilePath(), defaultFolder() + QDir::separator() + QStringLiteral("CAM.INI"));
    EXPECT_EQ(box.shown.size(), 1);
}

// OK in the root folder, whose path already ends in the separator, adds no second one. The root
// of this machine is "/", where a test writes no file, so an entry stands for cam.ini there.
TEST_F(ChooserOnTree, OkInTheRootFolderAddsNoSecondSeparator)
{
    show([](QDialog& window) {
        control<FolderList>(window, "dirConfFile")->Path(QStringLiteral("/"));
        auto* files = control<FileList>(window, "filConfFile");
        ASSERT_EQ(files->Path(), QStringLiteral("/"));
        files->addItem(QStringLiteral("cam.ini"));
        files->ListIndex(files->ListCount() - 1);
        QTest::mouseClick(control<QPushButton>(window, "cmdOK"), Qt::LeftButton);
        EXPECT_FALSE(window.isVisible());
    });
    EXPECT_EQ(chooser.strVideoConfFilePath(), QStringLiteral("/cam.ini"));
}

// The operator moves up to the drive's root, then down into a subfolder; the files follow each time.
TEST_F(ChooserOnTree, FolderDoubleClicksMoveTheFileList)
{
    show([this](QDialog& window) {
        auto* folders = control<FolderList>(window, "dirConfFile");
        auto* files = control<FileList>(window, "filConfFile");
        const auto doubleClick = [folders](const QString& folder) {
            const QPoint point = folders->visualItemRect(folders->item(folders->rowOf(folder))).center();
            QTest::mouseClick(folders->viewport(), Qt::LeftButton, {}, point);
            QTest::mouseDClick(folders->viewport(), Qt::LeftButton, {}, point);
        };
        doubleClick(at("A"));
        EXPECT_EQ(files->Path(), at("A"));
        EXPECT_EQ(entriesOf(*files), QStringList { QStringLiteral("root.ini") });
        clickFile(*files, QStringLiteral("root.ini"));
        QTest::mouseClick(control<QPushButton>(window, "cmdOK"), Qt::LeftButton);
    });
    EXPECT_EQ(chooser.strVideoConfFilePath(), at("A") + QDir::separator() + QStringLiteral("root.ini"));
}

// Catches a missing message, a wrong text or icon, and a restore that leaves the lists on the
// failed drive or never moves the folder list to the restored drive's root.
TEST_F(ChooserOnTree, DriveNotReadyIsReportedAndThePreviousDriveRestored)
{
    QString driveWhileShown;
    show([&](QDialog& window) {
        auto* driveList = control<DriveList>(window, "drvConfFile");
        box.onShow = [&](const RecordingMessageBox::Shown&) { driveWhileShown = driveList->Drive(); };
        driveList->setFocus();
        QTest::keyClick(driveList, Qt::Key_Down); // the operator picks B:
        ASSERT_EQ(box.shown.size(), 1);
        EXPECT_EQ(box.shown[0].text, QStringLiteral("71 : Disk not ready"));
        EXPECT_EQ(box.shown[0].title, ErrorTitle);
        EXPECT_EQ(box.shown[0].icon, MessageIcon::Warning);
        EXPECT_EQ(driveList->Drive(), QStringLiteral("A:"));
        EXPECT_EQ(control<FolderList>(window, "dirConfFile")->Path(), at("A"));
        EXPECT_EQ(control<FileList>(window, "filConfFile")->Path(), at("A"));
        EXPECT_TRUE(window.isVisible());
        window.close();
    });
    EXPECT_EQ(driveWhileShown, QStringLiteral("B:"));
}

// Without the single restore the two failing drives would report to each other without end.
TEST_F(ChooserOnTree, RestoredDriveFailingTooLeavesFolderListWithoutFurtherMessage)
{
    show([this](QDialog& window) {
        drives.setReady(QStringLiteral("A:"), false); // A: loses its medium while the chooser is open
        auto* driveList = control<DriveList>(window, "drvConfFile");
        driveList->setFocus();
        QTest::keyClick(driveList, Qt::Key_Down);
        EXPECT_EQ(box.shown.size(), 1);
        EXPECT_EQ(driveList->Drive(), QStringLiteral("A:"));
        EXPECT_EQ(control<FolderList>(window, "dirConfFile")->Path(), defaultFolder());
        EXPECT_EQ(control<FileList>(window, "filConfFile")->Path(), defaultFolder());
        window.close();
    });
}

// The window is built anew for each showing, and only OK writes the result.
TEST_F(ChooserOnTree, ResultSurvivesCloseBoxAtNextShowingInFreshWindow)
{
    QPointer<QDialog> first;
    show([&](QDialog& window) {
        first = &window;
        clickFile(*control<FileList>(window, "filConfFile"), QStringLiteral("b.ini"));
        QTest::mouseClick(control<QPushButton>(window, "cmdOK"), Qt::LeftButton);
    });
    const QString chosen = defaultFolder() + QDir::separator() + QStringLiteral("b.ini");
    EXPECT_EQ(chooser.strVideoConfFilePath(), chosen);
    EXPECT_TRUE(first.isNull());
    show([&](QDialog& window) {
        EXPECT_EQ(control<FileList>(window, "filConfFile")->ListIndex(), -1);
        window.close();
    });
    EXPECT_EQ(chooser.strVideoConfFilePath(), chosen);
}

// QDialog closes on Escape and presses an auto-default button on Enter; this window has no default
// or cancel button. Enter on the focused OK still presses it, as the classic platform does.
TEST_F(ChooserOnTree, EscapeDoesNotCloseAndEnterPressesOnlyTheFocusedButton)
{
    show([this](QDialog& window) {
        for (const QPushButton* button : window.findChildren<QPushButton*>()) {
            EXPECT_FALSE(button->autoDefault());
            EXPECT_FALSE(button->isDefault());
        }
        auto* files = control<FileList>(window, "filConfFile");
        clickFile(*files, QStringLiteral("CAM.INI"));
        files->setFocus();
        QTest::keyClick(files, Qt::Key_Return);
        QTest::keyClick(files, Qt::Key_Escape);
        QTest::keyClick(&window, Qt::Key_Escape);
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(chooser.strVideoConfFilePath(), QString());
        auto* ok = control<QPushButton>(window, "cmdOK");
        ok->setFocus();
        QTest::keyClick(ok, Qt::Key_Return);
        EXPECT_FALSE(window.isVisible());
    });
    EXPECT_EQ(
        chooser.strVideoConfFilePath(), defaultFolder() + QDir::separator() + QStringLiteral("CAM.INI"));
    EXPECT_TRUE(box.shown.isEmpty());
}

// Places at 15 twips per pixel; catches a control placed or sized wrongly, a sizable or
// minimizable window, a wrong caption, focus order or first focus.
TEST_F(ChooserOnTree, WindowTextsPlacesAndFocusOrder)
{
    show([](QDialog& window) {
        EXPECT_EQ(window.windowTitle(), QStringLiteral("ビデオ設定ファイルの選択"));
        EXPECT_EQ(window.size(), QSize(538, 334));
        EXPECT_EQ(window.minimumSize(), window.maximumSize());
        const Qt::WindowFlags flags = window.windowFlags();
        EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
        EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
        EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
        EXPECT_EQ(control<QLabel>(window, "Label1")->text(),
            QStringLiteral("KM3720用ビデオ設定ファイルを選択してください。"));
        EXPECT_EQ(control<QLabel>(window, "Label2")->text(),
            QStringLiteral("（ミルカナ製キャプチャカードは利用できません)"));
        EXPECT_EQ(control<QPushButton>(window, "cmdOK")->text(), QStringLiteral("OK"));
        expectPlaces(window,
            { { "Label1", { 16, 8, 401, 17 } }, { "Label2", { 16, 32, 305, 17 } },
                { "drvConfFile", { 8, 64, 257, 20 } }, { "dirConfFile", { 8, 88, 257, 216 } },
                { "filConfFile", { 272, 88, 257, 210 } }, { "cmdOK", { 392, 304, 137, 25 } } });
        EXPECT_EQ(tabOrder(window),
            (QStringList { QStringLiteral("drvConfFile"), QStringLiteral("dirConfFile"),
                QStringLiteral("filConfFile"), QStringLiteral("cmdOK") }));
        EXPECT_EQ(window.focusWidget(), control<QWidget>(window, "drvConfFile"));
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            EXPECT_LE(
                (window.frameGeometry().center() - screen->availableGeometry().center()).manhattanLength(),
                2);
        }
        window.close();
    });
}

// Twips are converted with the screen's own factor, not a fixed 15.
TEST_F(ChooserOnTree, ClientSizeFollowsTheScreenMetrics)
{
    chooser.setScreenMetrics({ 12.0f, 10.0f });
    show([](QDialog& window) {
        EXPECT_EQ(window.size(), QSize(673, 501));
        window.close();
    });
}
