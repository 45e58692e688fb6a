/*
 * Compares an identifier with each listing and returns every index that fits, so the caller can
 * tell none, one and several apart.
 */
#include "CameraMatch.h"

std::vector<size_t> CameraMatch::matches(const QString& id, const std::vector<Listing>& listings)
{
    std::vector<size_t> found;
    if (id.isEmpty())
        return found;
    for (size_t i = 0; i < listings.size(); ++i) {
        const Listing& l = listings[i];
        // Without the empty checks, "vendor-" would name a camera that lists no serial number. MAC
        // addresses match in either letter case.
        const bool named = id == l.deviceId || (!l.serial.isEmpty() && id == l.serial)
            || (!l.serial.isEmpty() && id == l.vendor + QLatin1Char('-') + l.serial)
            || (!l.address.isEmpty() && id == l.address)
            || (!l.physicalId.isEmpty() && id.compare(l.physicalId, Qt::CaseInsensitive) == 0);
        if (named)
            found.push_back(i);
    }
    return found;
}

QString CameraMatch::openName(const Listing& listing)
{
    if (listing.protocol == QLatin1String("GigEVision") && !listing.address.isEmpty())
        return listing.address;
    return listing.deviceId;
}
