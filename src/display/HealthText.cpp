/*
 * Formats the parts of a health line and joins them with bars; an unknown rate or age gets words
 * of its own, so a line has four parts in every case.
 */
#include "HealthText.h"

#include <QStringList>
#include <cmath>

namespace HealthText {

QString framesPerSecond(std::optional<double> perSecond)
{
    if (!perSecond || !std::isfinite(*perSecond) || *perSecond < 0.0)
        return QStringLiteral("- fps");
    return QStringLiteral("%1 fps").arg(*perSecond, 0, 'f', 1);
}

QString age(std::optional<int64_t> ageUs)
{
    if (!ageUs)
        return QStringLiteral("no frame");
    // A negative age is raised to 0 before the divisions, which would otherwise print a minus
    // sign.
    const int64_t us = *ageUs < 0 ? 0 : *ageUs;
    // Cut, never rounded up: a frame 999.9 ms old is not yet a second old.
    if (us < 1'000'000)
        return QStringLiteral("%1 ms").arg(us / 1000);
    // The tenth is cut by integer division: 1,560,000 us gives 1 and 15 % 10 = 5, so "1.5 s".
    if (us < 60'000'000)
        return QStringLiteral("%1.%2 s").arg(us / 1'000'000).arg((us / 100'000) % 10);
    return QStringLiteral("%1 s").arg(us / 1'000'000);
}

QString failed(uint64_t failedGrabs) { return QStringLiteral("%1 failed").arg(failedGrabs); }

QString line(ChannelHealth::State state, std::optional<double> perSecond, std::optional<int64_t> ageUs,
    uint64_t failedGrabs)
{
    return QStringList { ChannelHealth::word(state), framesPerSecond(perSecond), age(ageUs),
        failed(failedGrabs) }
        .join(QStringLiteral(" | "));
}

} // namespace HealthText
