#include "StopSignals.h"

#include <array>
#include <csignal>

namespace {

constexpr std::array kStopSignals { SIGINT, SIGTERM, SIGHUP };

volatile std::sig_atomic_t g_received = 0;

void restoreDefault(int signal)
{
    struct sigaction action { };
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
}

// Only async-signal-safe calls here. The signal stays blocked until the handler returns, so the
// one raised again is delivered then, with its default action.
extern "C" void onStopSignal(int signal)
{
    if (g_received == 0) {
        g_received = signal;
        return;
    }
    restoreDefault(signal);
    std::raise(signal);
}

} // namespace

void StopSignals::install()
{
    struct sigaction action { };
    action.sa_handler = onStopSignal;
    // One handler at a time, so that two signals close together cannot both count as the first.
    sigemptyset(&action.sa_mask);
    for (const int signal : kStopSignals)
        sigaddset(&action.sa_mask, signal);
    // A write or read the signal interrupts goes on, so that a set is never cut short by it.
    action.sa_flags = SA_RESTART;
    for (const int signal : kStopSignals) {
        struct sigaction before { };
        if (sigaction(signal, nullptr, &before) == 0 && before.sa_handler == SIG_IGN)
            continue;
        sigaction(signal, &action, nullptr);
    }
}

int StopSignals::received() { return g_received; }

QString StopSignals::name(int signal)
{
    switch (signal) {
    case SIGINT:
        return QStringLiteral("SIGINT");
    case SIGTERM:
        return QStringLiteral("SIGTERM");
    case SIGHUP:
        return QStringLiteral("SIGHUP");
    default:
        return QStringLiteral("signal %1").arg(signal);
    }
}
