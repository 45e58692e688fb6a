#pragma once

#include "SimulatedConfig.h"

#include <cstdint>

// Turns a file's fault keys into grab error codes and throwing operations.
class FaultInjector {
public:
    FaultInjector() = default;
    explicit FaultInjector(const FaultConfig& faults)
        : m_faults(faults)
    {
    }

    // The injected error code of the grab with this number (counted from 1 since Open), or 0.
    int32_t grabError(int64_t grabNumber) const;
    // Whether every source is lost at the grab with this number (counted from 1 since Open).
    bool sourceLost(int64_t grabNumber) const;
    // The number of the first grab after the loss, for the operator's reason.
    int64_t sourceBackAt() const { return m_faults.sourceLostAfter + m_faults.sourceLostFor + 1; }
    // Throws ComponentError when the operation is the one the file names.
    void check(const char* operation) const;

private:
    FaultConfig m_faults;
};
