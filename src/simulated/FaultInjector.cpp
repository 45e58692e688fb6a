/*
 * Decides from the configured faults and the caller's grab number alone; nothing is counted here,
 * so the same number gets the same answer while the faults stay the same.
 */
#include "FaultInjector.h"

#include "ComponentError.h"

int32_t FaultInjector::grabError(int64_t grabNumber) const
{
    // A limit of 3 first fails grab 4; zero switches the rule off.
    const bool afterLimit = m_faults.grabErrorAfter > 0 && grabNumber > m_faults.grabErrorAfter;
    const bool everyNth = m_faults.grabErrorEvery > 0 && grabNumber % m_faults.grabErrorEvery == 0;
    return afterLimit || everyNth ? m_faults.grabError : 0;
}

bool FaultInjector::sourceLost(int64_t grabNumber) const
{
    // Lost after 10 for 3 means grabs 11, 12 and 13.
    return m_faults.sourceLostFor > 0 && grabNumber > m_faults.sourceLostAfter
        && grabNumber - m_faults.sourceLostAfter <= m_faults.sourceLostFor;
}

void FaultInjector::check(const char* operation) const
{
    if (!m_faults.failOperation.isEmpty() && m_faults.failOperation == QLatin1String(operation))
        throw ComponentError(m_faults.failNumber,
            QStringLiteral("LumoVideo.%1 failed (injected)").arg(QLatin1String(operation)));
}
