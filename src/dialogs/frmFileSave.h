#pragma once

#include "DriveChange.h"
#include "ErrorReport.h"
#include "ImageSaveDialog.h"
#include "Twips.h"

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
class QLineEdit;
class QPushButton;

// The image save dialog: one object for the whole run, whose window is created when needed,
// prepared in the application folder and destroyed when it closes; the pattern, the default
// extension and the chosen path survive.
class frmFileSave : public ImageSaveDialog {
public:
    // Runs the shown window until it closes; exec() by default, tests drive the window instead.
    using Runner = std::function<void(QDialog& window)>;

    frmFileSave(const DriveSet& drives, MessageBox& messageBox, const QString& applicationTitle);
    ~frmFileSave() override;

    void strDefaultExtension(const QString& extension) override { m_defaultExtension = extension; }
    void strPattern(const QString& pattern) override;
    void ShowModal() override;
    QString strFilePath() const override { return m_filePath; }

    // The folder preparation starts in; saveDialogStartFolder() unless a test gives its own.
    void setApplicationFolder(const QString& folder) { m_applicationFolder = folder; }
    void setRunner(Runner runner) { m_runner = std::move(runner); }
    void setScreenMetrics(ScreenMetrics metrics) { m_metrics = metrics; }

private:
    void ensureWindow();
    void createControls();
    void connectHandlers();
    void Form_Load();
    void drvFile_Change();
    void dirFile_Change();
    void filFile_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

    const DriveSet& m_drives;
    MessageBox& m_messageBox;
    QString m_applicationTitle;
    ErrorReport m_report;
    DriveChange m_driveChange;
    Runner m_runner;
    ScreenMetrics m_metrics;
    QString m_applicationFolder;
    QString m_pattern;
    QString m_defaultExtension;
    QString m_filePath;

    std::unique_ptr<ClassicDialogWindow> m_window;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    DriveList* drvFile = nullptr;
    FolderList* dirFile = nullptr;
    QLineEdit* txtFilename = nullptr;
    FileList* filFile = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
};
