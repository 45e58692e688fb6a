/*
 * Asks for the path of an image to save, in a window that lives from the first need until it
 * closes. Building it creates the controls, connects them and then loads the start folder, and
 * that order matters because the lists follow each other by signals: a drive change moves the
 * folder list, and a folder change moves the file list. OK composes the path from the folder list
 * and the name field; Cancel or closing leaves it empty. The path outlives the window, so the
 * caller reads it after ShowModal returns.
 */
#include "frmFileSave.h"

#include "ClassicDialogWindow.h"
#include "DriveList.h"
#include "DriveSet.h"
#include "FileList.h"
#include "FilePaths.h"
#include "FileSystem.h"
#include "FolderList.h"
#include "MessageBox.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

frmFileSave::frmFileSave(const DriveSet& drives, MessageBox& messageBox, const QString& applicationTitle)
    : m_drives(drives)
    , m_messageBox(messageBox)
    , m_applicationTitle(applicationTitle)
    , m_report(messageBox, applicationTitle)
    , m_driveChange(drives,
          [this](const ComponentError& error) {
              m_messageBox.show(ErrorReport::textOf(error.number(), error.description()), m_applicationTitle,
                  MessageIcon::None);
          })
    , m_runner([](QDialog& window) { window.exec(); })
    , m_metrics(ScreenMetrics::fromPrimaryScreen())
    , m_pattern(QStringLiteral("*.*"))
{
}

// Defaulted here, where ClassicDialogWindow is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete the window.
frmFileSave::~frmFileSave() = default;

// The member is set before ensureWindow, since a new window's Form_Load reads it; the call after
// that serves a window that already exists.
void frmFileSave::strPattern(const QString& pattern)
{
    m_pattern = pattern;
    ensureWindow();
    m_report.run([this] { filFile->Pattern(m_pattern); });
}

void frmFileSave::ShowModal()
{
    ensureWindow();
    m_runner(*m_window);
    // Deletes the child controls too, so the raw control pointers are invalid until ensureWindow
    // builds the next window.
    m_window.reset();
}

void frmFileSave::ensureWindow()
{
    if (m_window)
        return;
    m_window = std::make_unique<ClassicDialogWindow>(m_metrics);
    m_window->setObjectName(QStringLiteral("frmFileSave"));
    m_window->setWindowTitle(QStringLiteral("ファイル保存"));
    m_window->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
        | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    m_window->setWindowModality(Qt::ApplicationModal);
    // At 15 twips per pixel this is 468 x 234 pixels.
    m_window->resize(m_window->pixelsOf(7020, 3510));
    createControls();
    connectHandlers();
    m_report.run([this] { Form_Load(); });
}

void frmFileSave::createControls()
{
    ClassicDialogWindow* window = m_window.get();
    Label2 = new QLabel(QStringLiteral("ドライブ"), window);
    drvFile = new DriveList(m_drives, window);
    Label3 = new QLabel(QStringLiteral("フォルダ"), window);
    dirFile = new FolderList(m_drives, window);
    Label1 = new QLabel(QStringLiteral("保存ファイル名"), window);
    txtFilename = new QLineEdit(window);
    filFile = new FileList(window);
    cmdOK = new QPushButton(QStringLiteral("OK"), window);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), window);
    const std::pair<QWidget*, const char*> names[] = { { Label1, "Label1" }, { Label2, "Label2" },
        { Label3, "Label3" }, { drvFile, "drvFile" }, { dirFile, "dirFile" }, { filFile, "filFile" },
        { txtFilename, "txtFilename" }, { cmdOK, "cmdOK" }, { cmdCancel, "cmdCancel" } };
    for (const auto& [control, name] : names)
        control->setObjectName(QLatin1String(name));
    window->place(Label2, 120, 120, 735, 255);
    window->place(drvFile, 120, 360, 3375, 300);
    window->place(Label3, 120, 840, 735, 195);
    window->place(dirFile, 120, 1080, 3375, 1980);
    window->place(Label1, 3600, 120, 1335, 255);
    window->place(txtFilename, 3600, 360, 3375, 330);
    window->place(filFile, 3600, 1080, 3375, 1890);
    window->place(cmdOK, 3840, 3060, 1455, 375);
    window->place(cmdCancel, 5400, 3060, 1455, 375);
    QWidget::setTabOrder(cmdCancel, cmdOK);
    QWidget::setTabOrder(cmdOK, filFile);
    QWidget::setTabOrder(filFile, dirFile);
    QWidget::setTabOrder(dirFile, drvFile);
    QWidget::setTabOrder(drvFile, txtFilename);
    // Comes after both buttons exist, since it finds them among the window's children.
    window->clearDefaultButtons();
    cmdCancel->setFocus();
}

void frmFileSave::connectHandlers()
{
    ClassicDialogWindow* window = m_window.get();
    QObject::connect(drvFile, &DriveList::Change, window, m_report.guarded([this] { drvFile_Change(); }));
    QObject::connect(dirFile, &FolderList::Change, window, m_report.guarded([this] { dirFile_Change(); }));
    // Failed carries the error as a value; throwing it inside run gives it the same route as an
    // exception from a handler.
    QObject::connect(dirFile, &FolderList::Failed, window,
        [this](const ComponentError& error) { m_report.run([&error] { throw error; }); });
    QObject::connect(filFile, &FileList::Click, window, m_report.guarded([this] { filFile_Click(); }));
    QObject::connect(cmdOK, &QPushButton::clicked, window, m_report.guarded([this] { cmdOK_Click(); }));
    QObject::connect(
        cmdCancel, &QPushButton::clicked, window, m_report.guarded([this] { cmdCancel_Click(); }));
    // The close box and every other close command end as Cancel does.
    QObject::connect(window, &QDialog::rejected, window, [this] { m_filePath.clear(); });
}

void frmFileSave::Form_Load()
{
    // Found at every preparation, so that a pictures folder removed meanwhile is made again.
    const QString folder = m_applicationFolder.isEmpty() ? saveDialogStartFolder() : m_applicationFolder;
    filFile->Pattern(m_pattern);
    // The drive goes first: its change handler sends the folder list to the drive's root, which
    // would undo a folder set before it.
    drvFile->Drive(m_drives.driveOfPath(folder));
    dirFile->Path(folder);
}

void frmFileSave::drvFile_Change() { m_driveChange.run(*drvFile, *dirFile); }

void frmFileSave::dirFile_Change() { filFile->Path(dirFile->Path()); }

void frmFileSave::filFile_Click() { txtFilename->setText(filFile->FileName()); }

void frmFileSave::cmdOK_Click()
{
    // An empty name keeps the window open and the earlier path untouched.
    if (txtFilename->text().isEmpty()) {
        m_messageBox.show(
            QStringLiteral("ファイル名を入力してください"), QStringLiteral("エラー"), MessageIcon::Warning);
        return;
    }
    const QChar separator = nativeSeparator();
    // With "bmp" as default extension, folder "/pics" and name "a" give "/pics/a.bmp", while
    // "a.png" keeps the extension it was typed with.
    m_filePath = withDefaultExtension(
        joinFolderAndName(dirFile->Path(), txtFilename->text(), separator), m_defaultExtension, separator);
    m_window->accept();
}

void frmFileSave::cmdCancel_Click()
{
    m_filePath.clear();
    m_window->reject();
}
