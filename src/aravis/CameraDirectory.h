#pragma once

#include "CameraMatch.h"

#include <QString>
#include <vector>

typedef struct _ArvCamera ArvCamera; // NOLINT(bugprone-reserved-identifier)

// The cameras Aravis finds on every interface, and the opening of the one an identifier names.
// Finding them costs Aravis' discovery time (about 1 s, docs/board-config.md); the list is kept
// for a moment so that the cameras of one Open are looked up once.
class CameraDirectory {
public:
    // A new reference to the camera with this identifier (device id, serial number,
    // "vendor-serial", MAC or IP address), or null with the reason in words.
    static ArvCamera* open(const QString& id, QString& reason);
    // What Aravis finds now (never the kept list).
    static std::vector<CameraMatch::Listing> discover();
};
