/*
 * Lets the operator pick a video configuration file through drive, folder and file lists, with OK
 * as the one button. ShowModal builds a new window for each showing, fills it, runs it and
 * destroys it, while the chosen path stays in the object. Handlers are connected before the lists
 * are loaded, so the start folder passes through them: the drive moves the folder list, and the
 * folder moves the file list. OK writes the path; closing the window otherwise leaves the earlier
 * value.
 */
#include "frmSelectVideoConfFile.h"

#include "ClassicDialogWindow.h"
#include "DriveList.h"
#include "FileList.h"
#include "FilePaths.h"
#include "FileSystem.h"
#include "FolderList.h"
#include "MessageBox.h"

#include <QLabel>
#include <QPushButton>

namespace {

const QString ErrorTitle = QStringLiteral("エラー");

} // namespace

frmSelectVideoConfFile::frmSelectVideoConfFile(
    const DriveSet& drives, MessageBox& messageBox, const QString& applicationTitle)
    : m_drives(drives)
    , m_messageBox(messageBox)
    , m_report(messageBox, applicationTitle)
    , m_driveChange(drives,
          [this](const ComponentError& error) {
              // A drive that cannot be entered is shown as a warning under ErrorTitle; other
              // handler failures go through m_report, which was given the application title.
              m_messageBox.show(
                  ErrorReport::textOf(error.number(), error.description()), ErrorTitle, MessageIcon::Warning);
          })
    , m_runner([](QDialog& window) { window.exec(); })
    , m_metrics(ScreenMetrics::fromPrimaryScreen())
    , m_defaultFolder(platformDefaultFolder())
    , m_defaultDrive(platformDefaultDrive())
{
}

frmSelectVideoConfFile::~frmSelectVideoConfFile() = default;

QString frmSelectVideoConfFile::platformDefaultFolder()
{
#ifdef Q_OS_WIN
    return QStringLiteral("c:\\TARK_LUMO\\Video_IniFiles");
#else
    return QStringLiteral("/opt/TARK_LUMO/Video_IniFiles");
#endif
}

QString frmSelectVideoConfFile::platformDefaultDrive()
{
#ifdef Q_OS_WIN
    return QStringLiteral("c:\\");
#else
    return QStringLiteral("/");
#endif
}

// Takes effect at the next ShowModal. The drive must be the one that holds the folder, since
// Form_Load sets one after the other.
void frmSelectVideoConfFile::setDefaultFolder(const QString& folder, const QString& drive)
{
    m_defaultFolder = folder;
    m_defaultDrive = drive;
}

void frmSelectVideoConfFile::ShowModal()
{
    createWindow();
    m_report.run([this] { Form_Load(); });
    // Asked for before the runner shows the window, because showEvent centres it by its frame only
    // when this request was made.
    m_window->centreOnScreen();
    m_runner(*m_window);
    m_window.reset();
}

void frmSelectVideoConfFile::createWindow()
{
    m_window = std::make_unique<ClassicDialogWindow>(m_metrics);
    m_window->setObjectName(QStringLiteral("frmSelectVideoConfFile"));
    m_window->setWindowTitle(QStringLiteral("ビデオ設定ファイルの選択"));
    m_window->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
        | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    // At 15 twips per pixel this is 538 x 334 pixels, which the user cannot change.
    m_window->setFixedSize(m_window->pixelsOf(8070, 5010));
    createControls();
    connectHandlers();
}

void frmSelectVideoConfFile::createControls()
{
    ClassicDialogWindow* window = m_window.get();
    Label1 = new QLabel(QStringLiteral("KM3720用ビデオ設定ファイルを選択してください。"), window);
    Label2 = new QLabel(QStringLiteral("（ミルカナ製キャプチャカードは利用できません)"), window);
    drvConfFile = new DriveList(m_drives, window);
    dirConfFile = new FolderList(m_drives, window);
    filConfFile = new FileList(window);
    cmdOK = new QPushButton(QStringLiteral("OK"), window);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2->setObjectName(QStringLiteral("Label2"));
    drvConfFile->setObjectName(QStringLiteral("drvConfFile"));
    dirConfFile->setObjectName(QStringLiteral("dirConfFile"));
    filConfFile->setObjectName(QStringLiteral("filConfFile"));
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    window->place(Label1, 240, 120, 6015, 255);
    window->place(Label2, 240, 480, 4575, 255);
    window->place(drvConfFile, 120, 960, 3855, 300);
    window->place(dirConfFile, 120, 1320, 3855, 3240);
    window->place(filConfFile, 4080, 1320, 3855, 3150);
    window->place(cmdOK, 5880, 4560, 2055, 375);
    QWidget::setTabOrder(drvConfFile, dirConfFile);
    QWidget::setTabOrder(dirConfFile, filConfFile);
    QWidget::setTabOrder(filConfFile, cmdOK);
    window->clearDefaultButtons();
    drvConfFile->setFocus();
}

void frmSelectVideoConfFile::connectHandlers()
{
    ClassicDialogWindow* window = m_window.get();
    QObject::connect(
        drvConfFile, &DriveList::Change, window, m_report.guarded([this] { drvConfFile_Change(); }));
    QObject::connect(
        dirConfFile, &FolderList::Change, window, m_report.guarded([this] { dirConfFile_Change(); }));
    // The signalled error is thrown inside run so that it is reported as a handler's own exception
    // would be.
    QObject::connect(dirConfFile, &FolderList::Failed, window,
        [this](const ComponentError& error) { m_report.run([&error] { throw error; }); });
    QObject::connect(cmdOK, &QPushButton::clicked, window, m_report.guarded([this] { cmdOK_Click(); }));
}

void frmSelectVideoConfFile::Form_Load()
{
    // When the start folder is missing, the drive and folder lists keep the place they opened
    // with, and just the pattern is set.
    if (folderExists(withTrailingSeparator(m_defaultFolder, nativeSeparator()))) {
        // Drive before folder, or the drive change would send the folder list back to the root.
        drvConfFile->Drive(m_defaultDrive);
        dirConfFile->Path(m_defaultFolder);
    }
    filConfFile->Pattern(QStringLiteral("*.ini"));
}

void frmSelectVideoConfFile::drvConfFile_Change() { m_driveChange.run(*drvConfFile, *dirConfFile); }

void frmSelectVideoConfFile::dirConfFile_Change() { filConfFile->Path(dirConfFile->Path()); }

void frmSelectVideoConfFile::cmdOK_Click()
{
    // An index of -1 means no file is selected; the window then stays open for another try.
    if (filConfFile->ListIndex() == -1) {
        m_messageBox.show(
            QStringLiteral("ビデオ設定ファイルが選択されていません"), ErrorTitle, MessageIcon::Warning);
        return;
    }
    // Folder and name both come from the file list, so they belong to the same listing: "/conf"
    // and "a.ini" give "/conf/a.ini" on Linux.
    m_strVideoConfFilePath
        = joinFolderAndName(filConfFile->Path(), filConfFile->FileName(), nativeSeparator());
    m_window->accept();
}
