#pragma once

#include <QString>
#include <vector>

// Which of the cameras Aravis lists a configured identifier names.
class CameraMatch {
public:
    // One camera as Aravis lists it (arv_get_device_*).
    struct Listing {
        QString deviceId; // "vendor-model-serial"
        QString serial;
        QString vendor;
        QString physicalId; // a GigE Vision camera's MAC address
        QString address; // a GigE Vision camera's IP address
        QString protocol; // "GigEVision", "USB3Vision", "Fake"
    };

    // The listings the identifier names: the device id, the serial number alone, "vendor-serial"
    // or the address, compared exactly.
    static std::vector<size_t> matches(const QString& id, const std::vector<Listing>& listings);
    // What to hand Aravis to open the listing. A GigE Vision camera is opened by its address, so
    // that Aravis talks to it through the interface whose subnet holds it, even when its discovery
    // answer came in on another interface first.
    static QString openName(const Listing& listing);
};
