#pragma once

#include "DriveChange.h"
#include "ErrorReport.h"
#include "Twips.h"
#include "VideoConfFileDialog.h"

#include <QString>
#include <functional>
#include <memory>

class ClassicDialogWindow;
class DriveList;
class DriveSet;
class FileList;
class FolderList;
class MessageBox;
class QDialog;
class QLabel;
class QPushButton;

// The configuration chooser: one object for the whole run, whose window is built anew for every
// showing and destroyed when it closes, while strVideoConfFilePath survives.
class frmSelectVideoConfFile : public VideoConfFileDialog {
public:
    // Runs the shown window until it closes; exec() by default, tests drive the window instead.
    using Runner = std::function<void(QDialog& window)>;

    frmSelectVideoConfFile(const DriveSet& drives, MessageBox& messageBox, const QString& applicationTitle);
    ~frmSelectVideoConfFile() override;

    void ShowModal() override;
    QString strVideoConfFilePath() const override { return m_strVideoConfFilePath; }
    void strVideoConfFilePath(const QString& path) override { m_strVideoConfFilePath = path; }

    // The folder the chooser starts in when it exists (without a trailing separator) and its drive.
    void setDefaultFolder(const QString& folder, const QString& drive);
    void setRunner(Runner runner) { m_runner = std::move(runner); }
    void setScreenMetrics(ScreenMetrics metrics) { m_metrics = metrics; }

    static QString platformDefaultFolder();
    static QString platformDefaultDrive();

private:
    void createWindow();
    void createControls();
    void connectHandlers();
    void Form_Load();
    void drvConfFile_Change();
    void dirConfFile_Change();
    void cmdOK_Click();

    const DriveSet& m_drives;
    MessageBox& m_messageBox;
    ErrorReport m_report;
    DriveChange m_driveChange;
    Runner m_runner;
    ScreenMetrics m_metrics;
    QString m_defaultFolder;
    QString m_defaultDrive;
    QString m_strVideoConfFilePath;

    std::unique_ptr<ClassicDialogWindow> m_window;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    DriveList* drvConfFile = nullptr;
    FolderList* dirConfFile = nullptr;
    FileList* filConfFile = nullptr;
    QPushButton* cmdOK = nullptr;
};
