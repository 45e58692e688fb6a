#pragma once

#include <QString>

// Whether the process has file descriptors enough for a pipeline. GLib cannot make its wake-up
// pipes and sockets without them and ends the program when it fails, so a board is not built
// when too few are left under the process's limit.
class DescriptorBudget {
public:
    // About what a pipeline needs: its bus and clock, each channel's sources, sockets and threads.
    static constexpr int kBase = 16;
    static constexpr int kPerChannel = 16;

    // Why `channels` sources cannot be opened now; empty when they can.
    static QString shortfall(int channels);
    // Descriptors the process may still open under its limit; -1 when unknown.
    static long available();
};
