#pragma once

#include "CallLog.h"
#include "FailureSet.h"
#include "ImageSaveDialog.h"

// A save dialog that logs "frmFileSave.<operation>" and hands back a scripted path at ShowModal.
class RecordingSaveDialog : public ImageSaveDialog {
public:
    explicit RecordingSaveDialog(CallLog& log)
        : m_log(log)
    {
    }

    FailureSet failures;
    // What the operator "chooses": the path after OK, empty for Cancel or the close box.
    QString answer;

    void strDefaultExtension(const QString& extension) override
    {
        m_log.add(QStringLiteral("frmFileSave.strDefaultExtension=") + extension);
        failures.check(QStringLiteral("strDefaultExtension"));
    }
    void strPattern(const QString& pattern) override
    {
        m_log.add(QStringLiteral("frmFileSave.strPattern=") + pattern);
        failures.check(QStringLiteral("strPattern"));
    }
    void ShowModal() override
    {
        m_log.add(QStringLiteral("frmFileSave.ShowModal"));
        failures.check(QStringLiteral("ShowModal"));
        m_path = answer;
    }
    QString strFilePath() const override
    {
        m_log.add(QStringLiteral("frmFileSave.strFilePath"));
        failures.check(QStringLiteral("strFilePath"));
        return m_path;
    }

private:
    CallLog& m_log;
    QString m_path;
};
