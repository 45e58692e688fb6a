#include "CameraDirectory.h"

#include <arv.h>

#include <QStringList>
#include <mutex>

namespace {

// Long enough for the cameras of one Open, short enough that a camera plugged in meanwhile is
// seen by the next attempt.
constexpr gint64 kListKeptUs = 2000000;

std::mutex g_mutex;
std::vector<CameraMatch::Listing> g_listings;
gint64 g_listedAtUs = 0;
bool g_listed = false;

QString text(const char* value) { return value ? QString::fromUtf8(value) : QString(); }

QString takeError(GError*& error)
{
    QString message = error ? QString::fromUtf8(error->message) : QStringLiteral("no reason given");
    g_clear_error(&error);
    return message;
}

QString describe(const std::vector<CameraMatch::Listing>& listings)
{
    if (listings.empty())
        return QStringLiteral("Aravis finds no camera");
    QStringList names;
    for (const CameraMatch::Listing& l : listings) {
        names << (l.address.isEmpty()
                ? QStringLiteral("%1 (serial number %2)").arg(l.deviceId, l.serial)
                : QStringLiteral("%1 (serial number %2, address %3)").arg(l.deviceId, l.serial, l.address));
    }
    return QStringLiteral("Aravis finds %1").arg(names.join(QStringLiteral(", ")));
}

} // namespace

std::vector<CameraMatch::Listing> CameraDirectory::discover()
{
    arv_update_device_list();
    std::vector<CameraMatch::Listing> listings;
    const unsigned count = arv_get_n_devices();
    listings.reserve(count);
    for (unsigned i = 0; i < count; ++i) {
        listings.push_back({ text(arv_get_device_id(i)), text(arv_get_device_serial_nbr(i)),
            text(arv_get_device_vendor(i)), text(arv_get_device_physical_id(i)),
            text(arv_get_device_address(i)), text(arv_get_device_protocol(i)) });
    }
    return listings;
}

ArvCamera* CameraDirectory::open(const QString& id, QString& reason)
{
    // Aravis' device list is one list for the process; reopening cameras in the background must
    // not update it under another lookup.
    std::lock_guard lock(g_mutex);
    GError* error = nullptr;
    // An address is asked directly, through the interface whose subnet holds it, and needs no
    // discovery; a camera on a subnet that discovery does not reach answers there too.
    if (g_hostname_is_ip_address(id.toUtf8().constData())) {
        ArvCamera* camera = arv_camera_new(id.toUtf8().constData(), &error);
        if (!camera)
            reason = QStringLiteral("no camera answers at this address: %1").arg(takeError(error));
        return camera;
    }
    if (!g_listed || g_get_monotonic_time() - g_listedAtUs > kListKeptUs) {
        g_listings = discover();
        g_listedAtUs = g_get_monotonic_time();
        g_listed = true;
    }
    const std::vector<size_t> found = CameraMatch::matches(id, g_listings);
    if (found.size() == 1) {
        const CameraMatch::Listing listing = g_listings[found.front()];
        ArvCamera* camera = arv_camera_new(CameraMatch::openName(listing).toUtf8().constData(), &error);
        if (!camera) {
            g_listed = false;
            reason = QStringLiteral("Aravis finds it as %1 but cannot open it: %2")
                         .arg(listing.deviceId, takeError(error));
        }
        return camera;
    }
    if (found.size() > 1) {
        std::vector<CameraMatch::Listing> named;
        named.reserve(found.size());
        for (size_t i : found)
            named.push_back(g_listings[i]);
        reason = QStringLiteral("the identifier names more than one camera: %1").arg(describe(named));
        return nullptr;
    }
    reason = QStringLiteral("no camera has this device id, serial number or address; %1")
                 .arg(describe(g_listings));
    g_listed = false;
    return nullptr;
}
