#pragma once

#include <QString>

// The signals that ask lumograb to stop: SIGINT (Ctrl-C), SIGTERM (systemd, timeout(1), kill) and
// SIGHUP (the terminal went away). The first one asks the run to stop after the grab or set under
// way, so that every file and sidecar line is whole; a second one of any of them ends the program
// at once, as the signal does by default. A signal ignored when the program starts (nohup, a
// script's background job) stays ignored.
class StopSignals {
public:
    // Catches the three for the rest of the process.
    static void install();
    // The first stop signal caught, 0 before any.
    static int received();
    // "SIGTERM" and the like, for the line that says why the run stopped.
    static QString name(int signal);
};
