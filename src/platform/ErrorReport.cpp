/*
 * Runs handlers behind a catch-all and turns whatever escapes into one log line and one warning
 * box. The catch clauses only fill in text and detail, so logging and showing are written once,
 * after them.
 */
#include "ErrorReport.h"

#include "ComponentError.h"
#include "LogCategories.h"

#include <exception>

ErrorReport::ErrorReport(MessageBox& messageBox, QString title)
    : m_messageBox(messageBox)
    , m_title(std::move(title))
{
}

void ErrorReport::run(const std::function<void()>& handler) const
{
    QString text;
    QString detail;
    try {
        handler();
        return;
    } catch (const ComponentError& error) {
        text = textOf(error.number(), error.description());
        detail = error.detail();
    } catch (const std::exception& error) {
        text = textOf(ErrorNumber::InternalError, QString::fromLocal8Bit(error.what()));
    } catch (...) {
        text = textOf(ErrorNumber::InternalError, QStringLiteral("Unexpected error"));
    }
    // Logged before the box opens, because show() returns only when the operator has closed it.
    qCWarning(lumoReport).noquote() << text
                                    << (detail.isEmpty() ? QString() : QStringLiteral("(") + detail + ')');
    try {
        m_messageBox.show(text, m_title, MessageIcon::Warning, detail);
    } catch (...) {
        // Reporting must never be the thing that escapes.
    }
}

std::function<void()> ErrorReport::guarded(std::function<void()> handler) const
{
    // The lambda holds this, not a copy, so the report must outlive every connection made with it.
    return [this, handler = std::move(handler)] { run(handler); };
}

QString ErrorReport::textOf(int number, const QString& description)
{
    return QString::number(number) + QStringLiteral(" : ") + description;
}
