#pragma once

#include "ComponentError.h"

#include <QSet>
#include <QString>

// Names of the operations a fake is told to fail (for example "Grab" or "GetErrorCode").
class FailureSet {
public:
    void fail(const QString& operation) { m_failing.insert(operation); }
    void heal(const QString& operation) { m_failing.remove(operation); }
    void check(const QString& operation) const
    {
        if (m_failing.contains(operation))
            throw ComponentError(ErrorNumber::InternalError, operation + QStringLiteral(" failed"));
    }

private:
    QSet<QString> m_failing;
};
