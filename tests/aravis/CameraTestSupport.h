#pragma once

#include "CameraBoard.h"
#include "FaultName.h"
#include "GenICamCamera.h"

#include <arv.h>

#include <gtest/gtest.h>

#include <QStringList>
#include <vector>

// Aravis' GigE Vision fake camera served on the loopback interface; the address is its id, so
// that opening it never broadcasts a discovery on another interface. The loopback interface is
// the test process's own (NetworkOfItsOwn.cpp), so no other run meets this address or its port.
class LoopbackCamera {
public:
    static constexpr const char* kAddress = "127.0.0.1";

    static constexpr const char* kSerial = "LUMO0";
    // Aravis' device id of the camera: vendor, model and serial number.
    static constexpr const char* kDeviceId = "Aravis-Fake-LUMO0";

    // genicam: a GenICam description file of its own instead of the fake camera's.
    explicit LoopbackCamera(const QString& genicam = {}) { start(genicam); }
    // Puts the camera back on the network after stop(), as a cable plugged in again.
    void start(const QString& genicam = {})
    {
        // Where the tests share the machine's network (no namespace of their own), another test
        // process may still hold the port for a moment; it is waited for, boundedly.
        for (int attempt = 0; attempt < 50 && !running(); ++attempt) {
            stop();
            if (attempt > 0)
                g_usleep(200000);
            m_camera = genicam.isEmpty()
                ? arv_gv_fake_camera_new(kAddress, kSerial)
                : arv_gv_fake_camera_new_full(kAddress, kSerial, genicam.toUtf8().constData());
        }
    }
    ~LoopbackCamera() { stop(); }
    LoopbackCamera(const LoopbackCamera&) = delete;
    LoopbackCamera& operator=(const LoopbackCamera&) = delete;

    bool running() const { return m_camera && arv_gv_fake_camera_is_running(m_camera); }
    // Takes the camera off the network, as an unplugged cable would.
    void stop()
    {
        if (m_camera)
            g_object_unref(m_camera);
        m_camera = nullptr;
    }
    guint32 exposureRegister() const
    {
        guint32 value = 0;
        arv_fake_camera_read_register(
            arv_gv_fake_camera_get_fake_camera(m_camera), ARV_FAKE_CAMERA_REGISTER_EXPOSURE_TIME_US, &value);
        return value;
    }

    guint32 registerValue(guint32 address) const
    {
        guint32 value = 0;
        arv_fake_camera_read_register(arv_gv_fake_camera_get_fake_camera(m_camera), address, &value);
        return value;
    }

private:
    ArvGvFakeCamera* m_camera = nullptr;
};

// The fake camera's GenICam description with a BlackLevel feature of the given bounds added; the
// value is kept in hundredths at kBlackLevelRegister.
inline constexpr guint32 kBlackLevelRegister = 0x1f4;
inline QByteArray genicamWithBlackLevel(
    const QByteArray& minimum, const QByteArray& maximum, const QByteArray& inc)
{
    ArvFakeCamera* fake = arv_fake_camera_new("XML");
    size_t size = 0;
    const char* xml = arv_fake_camera_get_genicam_xml(fake, &size);
    QByteArray text(xml, qsizetype(size));
    g_object_unref(fake);
    const QByteArray feature = "<Float Name=\"BlackLevel\" NameSpace=\"Standard\">"
                               "<pValue>BlackLevelConverter</pValue><Min>"
        + minimum + "</Min><Max>" + maximum + "</Max><Inc>" + inc
        + "</Inc></Float>"
          "<Converter Name=\"BlackLevelConverter\" NameSpace=\"Custom\"><FormulaTo>FROM*100</FormulaTo>"
          "<FormulaFrom>TO/100</FormulaFrom><pValue>BlackLevelRegister</pValue></Converter>"
          "<IntReg Name=\"BlackLevelRegister\" "
          "NameSpace=\"Custom\"><Address>0x1f4</Address><Length>4</Length>"
          "<AccessMode>RW</AccessMode><pPort>Device</pPort><Sign>Signed</Sign>"
          "<Endianess>BigEndian</Endianess></IntReg>\n";
    text.replace("</RegisterDescription>", feature + "</RegisterDescription>");
    return text;
}

// How long a call took, in milliseconds.
template <typename Call> double millisecondsOf(Call&& call)
{
    const gint64 start = g_get_monotonic_time();
    call();
    return double(g_get_monotonic_time() - start) / 1000.0;
}

// Opens Aravis' in-process fake devices, one per identifier "fake:SERIAL", so that several
// cameras run at once; any other identifier is not found.
inline GenICamCamera::Opener inProcessOpener()
{
    return [](const QString& id, QString& reason) -> ArvCamera* {
        if (!id.startsWith(QLatin1String("fake:"))) {
            reason = QStringLiteral("no such fake device");
            return nullptr;
        }
        GError* error = nullptr;
        ArvDevice* device = arv_fake_device_new(id.mid(5).toUtf8().constData(), &error);
        ArvCamera* camera = device ? arv_camera_new_with_device(device, &error) : nullptr;
        if (device)
            g_object_unref(device);
        if (error) {
            reason = QString::fromUtf8(error->message);
            g_clear_error(&error);
        }
        return camera;
    };
}

// A camera board file naming the given cameras for channels 0..3 (empty for none).
inline QByteArray cameraIni(const QStringList& cameras, const QByteArray& extra = {})
{
    QByteArray text = "[board]\nbackend=aravis\n[cameras]\n";
    for (int i = 0; i < cameras.size(); ++i) {
        if (!cameras[i].isEmpty())
            text += "channel" + QByteArray::number(i) + "=" + cameras[i].toUtf8() + "\n";
    }
    return text + extra;
}

inline bool allZero(const PlaneBytes& plane)
{
    for (uint8_t v : plane) {
        if (v != 0)
            return false;
    }
    return true;
}
