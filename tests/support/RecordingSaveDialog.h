#pragma once

#include "CallLog.h"
#include "FailureSet.h"
#include "ImageSaveDialog.h"

#include <functional>

// A save dialog that logs "frmFileSave.<operation>" (when given a log), fails the operations in
// failures, and hands back the operator's path at ShowModal: from answerer when it is set, else
// answer (empty, the default, is Cancel or the close box).
class RecordingSaveDialog : public ImageSaveDialog {
public:
    RecordingSaveDialog() = default;
    explicit RecordingSaveDialog(CallLog& log)
        : m_log(&log)
    {
    }

    FailureSet failures;
    QString answer;
    std::function<QString()> answerer;

    void strDefaultExtension(const QString& extension) override
    {
        record(QStringLiteral("strDefaultExtension=") + extension, QStringLiteral("strDefaultExtension"));
    }
    void strPattern(const QString& pattern) override
    {
        record(QStringLiteral("strPattern=") + pattern, QStringLiteral("strPattern"));
    }
    void ShowModal() override
    {
        record(QStringLiteral("ShowModal"), QStringLiteral("ShowModal"));
        m_path = answerer ? answerer() : answer;
    }
    QString strFilePath() const override
    {
        record(QStringLiteral("strFilePath"), QStringLiteral("strFilePath"));
        return m_path;
    }

private:
    void record(const QString& call, const QString& operation) const
    {
        if (m_log)
            m_log->add(QStringLiteral("frmFileSave.") + call);
        failures.check(operation);
    }

    CallLog* m_log = nullptr;
    QString m_path;
};
