#pragma once

#include "CallLog.h"
#include "VideoConfFileDialog.h"

#include <QList>
#include <functional>
#include <optional>

// A configuration chooser that logs "frmSelectVideoConfFile.ShowModal" and plays the operator's
// answers in turn: a path confirms that file, nullopt closes the chooser without a choice. Like
// the real one it keeps the last confirmed path between showings.
class ScriptedChooser : public VideoConfFileDialog {
public:
    explicit ScriptedChooser(CallLog& log)
        : m_log(log)
    {
    }

    QList<std::optional<QString>> answers;
    // Runs while the chooser is "open".
    std::function<void()> onShow;

    void ShowModal() override
    {
        m_log.add(QStringLiteral("frmSelectVideoConfFile.ShowModal"));
        if (onShow)
            onShow();
        const std::optional<QString> answer = answers.isEmpty() ? std::nullopt : answers.takeFirst();
        if (answer)
            m_path = *answer;
    }
    QString strVideoConfFilePath() const override { return m_path; }
    void strVideoConfFilePath(const QString& path) override { m_path = path; }

private:
    CallLog& m_log;
    QString m_path;
};
