#pragma once

#include "CallLog.h"
#include "VideoConfFileDialog.h"

#include <QList>
#include <functional>
#include <optional>

// A configuration chooser that logs "frmSelectVideoConfFile.ShowModal" (when given a log) and
// plays the operator's answers: a path confirms that file, nullopt closes the chooser without a
// choice. The answers come from answerer when it is set, else from the list in turn (an empty
// list closes the chooser). Like the real one it keeps the last confirmed path between showings.
class ScriptedChooser : public VideoConfFileDialog {
public:
    ScriptedChooser() = default;
    explicit ScriptedChooser(CallLog& log)
        : m_log(&log)
    {
    }

    QList<std::optional<QString>> answers;
    std::function<std::optional<QString>()> answerer;
    // Runs while the chooser is "open", before the answer is taken.
    std::function<void()> onShow;

    void ShowModal() override
    {
        if (m_log)
            m_log->add(QStringLiteral("frmSelectVideoConfFile.ShowModal"));
        if (onShow)
            onShow();
        if (const std::optional<QString> answer = nextAnswer())
            m_path = *answer;
    }
    QString strVideoConfFilePath() const override { return m_path; }
    void strVideoConfFilePath(const QString& path) override { m_path = path; }

private:
    std::optional<QString> nextAnswer()
    {
        if (answerer)
            return answerer();
        return answers.isEmpty() ? std::nullopt : answers.takeFirst();
    }

    CallLog* m_log = nullptr;
    QString m_path;
};
