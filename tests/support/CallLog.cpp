/*
 * Picks calls out of the log by prefix, keeping their order and repeats, and prints Qt strings as
 * plain text in gtest's failure messages.
 */
#include "CallLog.h"

#include <ostream>

QStringList CallLog::filtered(const QString& prefix) const
{
    QStringList result;
    for (const QString& call : m_calls)
        if (call.startsWith(prefix))
            result.append(call);
    return result;
}

void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

void PrintTo(const QStringList& list, std::ostream* os)
{
    *os << "[\n";
    for (const QString& item : list)
        *os << "  " << item.toStdString() << "\n";
    *os << "]";
}
