#pragma once

#include "MessageBox.h"

#include <QString>
#include <functional>

// The one top-level report: every handler is entered through run(), so that no exception crosses
// Qt's event dispatch. What escapes is shown as number " : " description with the warning icon
// and the application's title, with the failure's detail (ComponentError::detail) behind the
// box's details button where it has one, and the application goes on.
class ErrorReport {
public:
    ErrorReport(MessageBox& messageBox, QString title);

    void run(const std::function<void()>& handler) const;

    // Wraps a handler for connecting to a signal.
    std::function<void()> guarded(std::function<void()> handler) const;

    static QString textOf(int number, const QString& description);

private:
    MessageBox& m_messageBox;
    QString m_title;
};
