#pragma once

#include <QString>
#include <QStringList>

// One ordered log shared by all recording fakes, so that tests can compare the whole sequence
// of calls across device, displays, stopwatch and writer.
class CallLog {
public:
    void add(const QString& call) { m_calls.append(call); }
    const QStringList& calls() const { return m_calls; }
    void clear() { m_calls.clear(); }
    // The calls that start with prefix, in order (for example "LumoVideo1.").
    QStringList filtered(const QString& prefix) const;

private:
    QStringList m_calls;
};

// Lets gtest print QString and QStringList in failure messages.
void PrintTo(const QString& text, std::ostream* os);
void PrintTo(const QStringList& list, std::ostream* os);
