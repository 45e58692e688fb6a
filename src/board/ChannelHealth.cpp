/*
 * Gives each channel state its fixed display text.
 */
#include "ChannelHealth.h"

QString ChannelHealth::word(State state)
{
    switch (state) {
    case State::Live:
        return QStringLiteral("live");
    case State::Stale:
        return QStringLiteral("stale");
    case State::Lost:
        return QStringLiteral("lost");
    case State::Reopening:
        return QStringLiteral("reopening");
    case State::NoSignal:
        return QStringLiteral("no signal");
    case State::Frozen:
        return QStringLiteral("frozen");
    // There is no default case, so None and a value outside the enum both end at "none".
    case State::None:
        break;
    }
    return QStringLiteral("none");
}
