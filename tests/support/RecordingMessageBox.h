#pragma once

#include "CallLog.h"
#include "MessageBox.h"

#include <QList>
#include <functional>

// Records every message shown (and logs "MessageBox(text)" into an optional call log); onShow
// runs while the "box" is open, for checking what the window shows at that moment.
class RecordingMessageBox : public MessageBox {
public:
    struct Shown {
        QString text;
        QString title;
        MessageIcon icon {};
        QString detail;
    };

    explicit RecordingMessageBox(CallLog* log = nullptr)
        : m_log(log)
    {
    }

    QList<Shown> shown;
    std::function<void(const Shown&)> onShow;

    using MessageBox::show;
    void show(const QString& text, const QString& title, MessageIcon icon, const QString& detail) override
    {
        shown.append({ text, title, icon, detail });
        if (m_log)
            m_log->add(QStringLiteral("MessageBox(") + text + QStringLiteral(")"));
        if (onShow)
            onShow(shown.last());
    }

private:
    CallLog* m_log;
};
