#pragma once

#include <QString>
#include <stdexcept>

// Ends a run: the exit status and the one line that tells the operator why.
class GrabFailure : public std::runtime_error {
public:
    GrabFailure(int status, const QString& message)
        : std::runtime_error(message.toStdString())
        , m_status(status)
        , m_message(message)
    {
    }

    int status() const { return m_status; }
    const QString& message() const { return m_message; }

private:
    int m_status;
    QString m_message;
};
