#include "GenICamCamera.h"

#include "CameraError.h"

#include <arv.h>

#include <cmath>
#include <thread>

namespace {

constexpr int kStreamBuffers = 4;

// Takes the message out of a GError and frees it; empty when there was no error.
QString takeError(GError*& error)
{
    if (!error)
        return {};
    QString text = QString::fromUtf8(error->message);
    g_clear_error(&error);
    return text.isEmpty() ? QStringLiteral("unknown camera error") : text;
}

// Errors that say the camera did not answer, as opposed to refusing a value.
bool meansSilence(const GError* error)
{
    return error && error->domain == ARV_DEVICE_ERROR
        && (error->code == ARV_DEVICE_ERROR_TIMEOUT || error->code == ARV_DEVICE_ERROR_NOT_CONNECTED
            || error->code == ARV_DEVICE_ERROR_TRANSFER_ERROR
            || error->code == ARV_DEVICE_ERROR_PROTOCOL_ERROR);
}

// Frees the signal handler's share of the lost flag when GLib drops the handler.
void releaseLostFlag(gpointer flag, GClosure* /*closure*/)
{
    delete static_cast<std::shared_ptr<std::atomic<bool>>*>(flag);
}

} // namespace

QString GenICamCamera::take(GError*& error)
{
    if (meansSilence(error))
        m_silent = true;
    return takeError(error);
}

GenICamCamera::Opener GenICamCamera::aravisOpener()
{
    return [](const QString& id, QString& reason) -> ArvCamera* {
        GError* error = nullptr;
        ArvCamera* camera = arv_camera_new(id.toUtf8().constData(), &error);
        reason = takeError(error);
        return camera;
    };
}

GenICamCamera::GenICamCamera(const QString& id, ArvCamera* camera)
    : m_id(id)
    , m_camera(camera)
{
}

std::unique_ptr<GenICamCamera> GenICamCamera::open(const QString& id, const Opener& opener, Outcome& outcome)
{
    QString reason;
    ArvCamera* camera = opener(id, reason);
    if (!camera) {
        outcome = { CameraError::CameraNotFound, QStringLiteral("camera %1 not found: %2").arg(id, reason) };
        return nullptr;
    }
    std::unique_ptr<GenICamCamera> self(new GenICamCamera(id, camera));
    if (!self->start(outcome))
        return nullptr;
    return self;
}

bool GenICamCamera::start(Outcome& outcome)
{
    // Values outside a feature's bounds are refused by the camera description, not sent as they are.
    arv_camera_set_range_check_policy(m_camera, ARV_RANGE_CHECK_POLICY_ENABLE);
    GError* error = nullptr;
    const auto refuse = [&](const char* what) {
        outcome = { CameraError::FeatureRefusedAtOpen,
            QStringLiteral("camera %1 refuses %2: %3").arg(m_id, QLatin1String(what), take(error)) };
        return false;
    };
    arv_camera_set_pixel_format(m_camera, ARV_PIXEL_FORMAT_MONO_8, &error);
    if (error)
        return refuse("the pixel format Mono8");
    gint x = 0, y = 0;
    arv_camera_get_region(m_camera, &x, &y, &m_width, &m_height, &error);
    if (error || m_width <= 0 || m_height <= 0)
        return refuse("its image size");
    m_hasBlackLevel = arv_camera_is_black_level_available(m_camera, nullptr);
    if (arv_camera_is_feature_available(m_camera, "TriggerMode", nullptr)) {
        arv_camera_clear_triggers(m_camera, &error);
        if (error)
            return refuse("free running");
    }
    arv_camera_set_acquisition_mode(m_camera, ARV_ACQUISITION_MODE_CONTINUOUS, &error);
    if (error)
        return refuse("continuous acquisition");
    const guint payload = arv_camera_get_payload(m_camera, &error);
    if (error || payload == 0)
        return refuse("its payload size");
    m_stream = arv_camera_create_stream(m_camera, nullptr, nullptr, &error);
    if (!m_stream)
        return refuse("a stream");
    for (int i = 0; i < kStreamBuffers; ++i)
        arv_stream_push_buffer(m_stream, arv_buffer_new_allocate(payload));
    ArvDevice* device = arv_camera_get_device(m_camera);
    m_lostHandler = g_signal_connect_data(device, "control-lost", G_CALLBACK(&GenICamCamera::onControlLost),
        new std::shared_ptr<std::atomic<bool>>(m_lost), &releaseLostFlag, GConnectFlags(0));
    arv_camera_start_acquisition(m_camera, &error);
    if (error)
        return refuse("to start acquisition");
    m_acquiring = true;
    return true;
}

void GenICamCamera::onControlLost(void* /*device*/, void* flag)
{
    // Called on Aravis' heartbeat thread: only the flag is touched.
    (*static_cast<std::shared_ptr<std::atomic<bool>>*>(flag))->store(true);
}

void GenICamCamera::stop()
{
    if (!m_acquiring)
        return;
    m_acquiring = false;
    // A silent camera would only make the stop command wait for its retries.
    if (!silent())
        arv_camera_stop_acquisition(m_camera, nullptr);
}

GenICamCamera::~GenICamCamera()
{
    stop();
    // Disconnected here, so that the heartbeat thread never calls into a destroyed object.
    if (m_lostHandler)
        g_signal_handler_disconnect(arv_camera_get_device(m_camera), m_lostHandler);
    dispose();
}

void GenICamCamera::dispose()
{
    ArvStream* stream = m_stream;
    ArvCamera* camera = m_camera;
    const auto release = [stream, camera] {
        if (stream)
            g_object_unref(stream);
        g_object_unref(camera);
    };
    // Releasing a camera that went away waits for every retry of its last commands (seconds);
    // the operator's Close must not.
    if (silent())
        std::thread(release).detach();
    else
        release();
}

bool GenICamCamera::setTriggerMode(int32_t mode, const QString& line, QString& reason)
{
    if (silent()) {
        reason = QStringLiteral("camera %1 does not answer").arg(m_id);
        return false;
    }
    GError* error = nullptr;
    // Trigger features are commonly locked while the camera streams.
    stop();
    if (mode == 0) {
        if (arv_camera_is_feature_available(m_camera, "TriggerMode", nullptr))
            arv_camera_clear_triggers(m_camera, &error);
    } else {
        const QByteArray source = mode == 1 ? QByteArrayLiteral("Software") : line.toUtf8();
        arv_camera_set_trigger(m_camera, source.constData(), &error);
    }
    reason = take(error);
    if (!reason.isEmpty())
        reason = QStringLiteral("camera %1 refuses trigger mode %2: %3").arg(m_id).arg(mode).arg(reason);
    if (silent())
        return false;
    arv_camera_start_acquisition(m_camera, &error);
    m_acquiring = error == nullptr;
    if (const QString startFailed = take(error); !startFailed.isEmpty() && reason.isEmpty())
        reason = QStringLiteral("camera %1 does not restart acquisition: %2").arg(m_id, startFailed);
    return reason.isEmpty();
}

bool GenICamCamera::setExposure(int32_t microseconds, QString& reason)
{
    if (silent()) {
        reason = QStringLiteral("camera %1 does not answer").arg(m_id);
        return false;
    }
    GError* error = nullptr;
    arv_camera_set_exposure_time(m_camera, double(microseconds), &error);
    reason = take(error);
    if (reason.isEmpty())
        return true;
    reason = QStringLiteral("camera %1 refuses exposure %2 us: %3").arg(m_id).arg(microseconds).arg(reason);
    return false;
}

bool GenICamCamera::exposure(int32_t& microseconds)
{
    if (silent())
        return false;
    GError* error = nullptr;
    const double value = arv_camera_get_exposure_time(m_camera, &error);
    if (!take(error).isEmpty() || !(value >= 0.0 && value <= 2147483647.0))
        return false;
    microseconds = static_cast<int32_t>(std::lround(value));
    return true;
}

bool GenICamCamera::setBlackLevel(int32_t level, QString& reason)
{
    if (silent()) {
        reason = QStringLiteral("camera %1 does not answer").arg(m_id);
        return false;
    }
    GError* error = nullptr;
    arv_camera_set_black_level(m_camera, double(level), &error);
    reason = take(error);
    if (reason.isEmpty())
        return true;
    reason = QStringLiteral("camera %1 refuses black level %2: %3").arg(m_id).arg(level).arg(reason);
    return false;
}

void GenICamCamera::flush()
{
    for (int i = 0; i < kStreamBuffers * 2; ++i) {
        ArvBuffer* buffer = arv_stream_try_pop_buffer(m_stream);
        if (!buffer)
            return;
        arv_stream_push_buffer(m_stream, buffer);
    }
}

bool GenICamCamera::softwareTrigger(QString& reason)
{
    if (silent()) {
        reason = QStringLiteral("camera %1 does not answer").arg(m_id);
        return false;
    }
    GError* error = nullptr;
    arv_camera_software_trigger(m_camera, &error);
    reason = take(error);
    if (reason.isEmpty())
        return true;
    reason = QStringLiteral("camera %1 does not take the software trigger: %2").arg(m_id, reason);
    return false;
}

GenICamCamera::Outcome GenICamCamera::waitFrame(int64_t deadlineUs,
    const std::function<std::shared_ptr<ImageFrame>(const MonoFrameConverter::Source&)>& convert,
    std::shared_ptr<ImageFrame>& frame, bool triggerAgainOnLoss)
{
    Outcome lost;
    for (;;) {
        const int64_t remaining = deadlineUs - g_get_monotonic_time();
        ArvBuffer* buffer = remaining > 0
            ? arv_stream_timeout_pop_buffer(m_stream, static_cast<guint64>(remaining))
            : nullptr;
        if (!buffer) {
            if (lost.code != 0)
                return lost;
            return { CameraError::FrameTimeout,
                QStringLiteral("camera %1 delivered no frame in time").arg(m_id) };
        }
        if (arv_buffer_get_status(buffer) == ARV_BUFFER_STATUS_SUCCESS)
            return convertFrame(buffer, convert, frame);
        // A transfer that lost packets is dropped, as a network camera's viewer does, and the grab
        // waits for the next whole frame within its time bound; only then is it reported.
        lost = { CameraError::BadFrame,
            QStringLiteral("camera %1 delivered a broken frame (status %2)")
                .arg(m_id)
                .arg(int(arv_buffer_get_status(buffer))) };
        arv_stream_push_buffer(m_stream, buffer);
        QString reason;
        if (triggerAgainOnLoss && !softwareTrigger(reason))
            return lost;
    }
}

GenICamCamera::Outcome GenICamCamera::convertFrame(ArvBuffer* buffer,
    const std::function<std::shared_ptr<ImageFrame>(const MonoFrameConverter::Source&)>& convert,
    std::shared_ptr<ImageFrame>& frame)
{
    Outcome outcome;
    if (arv_buffer_get_image_pixel_format(buffer) != ARV_PIXEL_FORMAT_MONO_8) {
        outcome = { CameraError::BadFrame,
            QStringLiteral("camera %1 delivered a frame that is not Mono8").arg(m_id) };
    } else {
        MonoFrameConverter::Source source;
        source.data = static_cast<const uint8_t*>(arv_buffer_get_image_data(buffer, &source.size));
        source.width = arv_buffer_get_image_width(buffer);
        source.height = arv_buffer_get_image_height(buffer);
        gint xPadding = 0, yPadding = 0;
        arv_buffer_get_image_padding(buffer, &xPadding, &yPadding);
        source.stride = source.width + xPadding;
        frame = convert(source);
        if (!frame)
            outcome = { CameraError::BadFrame,
                QStringLiteral("camera %1 delivered a frame shorter than its size").arg(m_id) };
    }
    arv_stream_push_buffer(m_stream, buffer);
    return outcome;
}
