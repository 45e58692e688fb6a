/*
 * Each call builds a new table; its functions construct a backend only when called, so listing one
 * here creates nothing yet.
 */
#include "BackendTable.h"

#include "CameraBackend.h"
#include "GstBoardBackend.h"
#include "SimulatedBackend.h"

BackendTable standardBackends()
{
    return {
        { QStringLiteral("simulated"), [] { return std::make_unique<SimulatedBackend>(); } },
        { QStringLiteral("aravis"), [] { return std::make_unique<CameraBackend>(); } },
        { QStringLiteral("gstreamer"), [] { return std::make_unique<GstBoardBackend>(); } },
    };
}
