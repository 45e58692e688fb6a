#pragma once

#include <QString>
#include <array>

// What each channel shows as the configuration file names it, for the sidecar: "pattern",
// "black", "replay rings-1.png, rings-2.png" (the file names), "camera 192.0.2.12" or "none" (a
// camera board's channel without a camera). Empty strings for a file the board refused.
std::array<QString, 4> channelSourcesOf(const QString& configPath);
