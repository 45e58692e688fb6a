/*
 * Configures a camera and starts its stream on the caller's thread at open; later settings and
 * triggers go through command() to the worker, with a deadline. Frames are popped on the caller's
 * thread, converted, and their buffers handed back to the stream. The Aravis objects sit in a
 * shared Handles that each queued command also holds, so a late command still finds them alive.
 * The silent state ties the parts together: a missed deadline or a failed wait sets it, and from
 * then on command() answers at once without asking the camera.
 */
#include "GenICamCamera.h"

#include "BoardError.h"
#include "CameraDirectory.h"
#include "CameraError.h"

#include <arv.h>

#include <cmath>

namespace {

// Each new stream gets this many buffers, and flush() derives its upper limit from it.
constexpr int kStreamBuffers = 4;

// Takes the message out of a GError and frees it; empty when there was no error.
QString takeError(GError*& error)
{
    if (!error)
        return {};
    QString text = QString::fromUtf8(error->message);
    g_clear_error(&error);
    // Callers read an empty string as success, so an error without a message still has to yield
    // some text.
    return text.isEmpty() ? QStringLiteral("unknown camera error") : text;
}

// Errors that say the camera did not answer, as opposed to refusing a value.
bool meansSilence(const GError* error)
{
    // The domain is compared first because GLib error codes have a meaning only within their
    // domain. Errors from elsewhere, and the remaining device codes, count as refusals and leave
    // the camera usable.
    return error && error->domain == ARV_DEVICE_ERROR
        && (error->code == ARV_DEVICE_ERROR_TIMEOUT || error->code == ARV_DEVICE_ERROR_NOT_CONNECTED
            || error->code == ARV_DEVICE_ERROR_TRANSFER_ERROR
            || error->code == ARV_DEVICE_ERROR_PROTOCOL_ERROR);
}

// Aravis' buffer status in the operator's words.
QString statusName(ArvBufferStatus status)
{
    switch (status) {
    case ARV_BUFFER_STATUS_SUCCESS:
        return QStringLiteral("complete");
    case ARV_BUFFER_STATUS_CLEARED:
        return QStringLiteral("cleared before it was filled");
    case ARV_BUFFER_STATUS_TIMEOUT:
        return QStringLiteral("its packets stopped coming (timeout)");
    case ARV_BUFFER_STATUS_MISSING_PACKETS:
        return QStringLiteral("packets missing");
    case ARV_BUFFER_STATUS_WRONG_PACKET_ID:
        return QStringLiteral("a packet with a wrong id");
    case ARV_BUFFER_STATUS_SIZE_MISMATCH:
        return QStringLiteral("larger than the camera's payload size");
    case ARV_BUFFER_STATUS_FILLING:
        return QStringLiteral("still being filled");
    case ARV_BUFFER_STATUS_ABORTED:
        return QStringLiteral("aborted");
    default:
        return QStringLiteral("unknown status %1").arg(int(status));
    }
}

// Frees the signal handler's share of the lost flag when GLib drops the handler.
void releaseLostFlag(gpointer flag, GClosure* /*closure*/)
{
    // Deletes only the heap-held share; the flag itself lives on while the camera object or
    // another share holds it.
    delete static_cast<std::shared_ptr<std::atomic<bool>>*>(flag);
}

void onControlLost(void* /*device*/, void* flag)
{
    // Called on Aravis' heartbeat thread: only the flag is touched.
    (*static_cast<std::shared_ptr<std::atomic<bool>>*>(flag))->store(true);
}

// Rounds up, so that a short positive wait is not reported as 0 ms: 1 us gives 1, 1000 us give 1
// and 1001 us give 2.
qint64 milliseconds(int64_t us) { return (us + 999) / 1000; }

} // namespace

struct GenICamCamera::Handles {
    ArvCamera* camera = nullptr;
    ArvStream* stream = nullptr;
    unsigned long lostHandler = 0;

    ~Handles()
    {
        // Disconnected first, so that the heartbeat thread never calls into a released flag.
        if (lostHandler)
            g_signal_handler_disconnect(arv_camera_get_device(camera), lostHandler);
        // The stream goes before the camera it was created from. It may be null after a refused
        // renewal, while the camera is released without a check and so must have been set.
        if (stream)
            g_object_unref(stream);
        g_object_unref(camera);
    }
};

GenICamCamera::Opener GenICamCamera::aravisOpener() { return &CameraDirectory::open; }

GenICamCamera::GenICamCamera(const QString& id, ArvCamera* camera)
    : m_id(id)
    , m_handles(std::make_shared<Handles>())
{
    // Takes over the reference the opener handed out; ~Handles gives it back.
    m_handles->camera = camera;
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
    // The object already owns the camera here, so a failed start releases it through the
    // destructor.
    if (!self->start(outcome))
        return nullptr;
    return self;
}

bool GenICamCamera::start(Outcome& outcome)
{
    ArvCamera* camera = m_handles->camera;
    // Values outside a feature's bounds are refused by the camera description, not sent as they are.
    arv_camera_set_range_check_policy(camera, ARV_RANGE_CHECK_POLICY_ENABLE);
    GError* error = nullptr;
    // Silence is judged before takeError, which frees the error. The mark matters even though the
    // open fails: the destructor then releases the camera in the background instead of waiting for
    // it.
    const auto refuse = [&](const char* what) {
        if (meansSilence(error))
            m_silent = true;
        outcome = { CameraError::FeatureRefusedAtOpen,
            QStringLiteral("camera %1 refuses %2: %3").arg(m_id, QLatin1String(what), takeError(error)) };
        return false;
    };
    // The same error variable serves the calls below. GLib wants it null on entry, so each failure
    // must return before the next call.
    arv_camera_set_pixel_format(camera, ARV_PIXEL_FORMAT_MONO_8, &error);
    if (error)
        return refuse("the pixel format Mono8");
    gint x = 0, y = 0;
    arv_camera_get_region(camera, &x, &y, &m_width, &m_height, &error);
    if (error || m_width <= 0 || m_height <= 0)
        return refuse("its image size");
    // Cannot fail the open: a camera without a usable range merely reports hasBlackLevel() as
    // false.
    readBlackLevelRange();
    // A camera without TriggerMode skips this step instead of being refused at open.
    if (arv_camera_is_feature_available(camera, "TriggerMode", nullptr)) {
        arv_camera_clear_triggers(camera, &error);
        if (error)
            return refuse("free running");
    }
    arv_camera_set_acquisition_mode(camera, ARV_ACQUISITION_MODE_CONTINUOUS, &error);
    if (error)
        return refuse("continuous acquisition");
    bool silence = false;
    // The stream and its buffers must exist before acquisition starts, or the first frames would
    // have nowhere to go.
    if (const QString failure = renewStream(*m_handles, silence); !failure.isEmpty()) {
        m_silent = silence;
        outcome = { CameraError::FeatureRefusedAtOpen, QStringLiteral("camera %1 %2").arg(m_id, failure) };
        return false;
    }
    // The handler gets its own heap-allocated share of the flag, which releaseLostFlag deletes
    // when GLib drops the handler. The id is kept in the handles because ~Handles disconnects by
    // it.
    m_handles->lostHandler
        = g_signal_connect_data(arv_camera_get_device(camera), "control-lost", G_CALLBACK(&onControlLost),
            new std::shared_ptr<std::atomic<bool>>(m_lost), &releaseLostFlag, GConnectFlags(0));
    arv_camera_start_acquisition(camera, &error);
    if (error)
        return refuse("to start acquisition");
    // Set only after the camera accepted the start; the destructor and setTriggerMode send a stop
    // only when this is true.
    m_acquiring = true;
    return true;
}

// Prefers the float feature BlackLevel and falls back to the integer BlackLevelRaw. With neither,
// it returns early and m_hasBlackLevel keeps its initial false. The choice made here also decides
// which feature setBlackLevel writes.
void GenICamCamera::readBlackLevelRange()
{
    ArvCamera* camera = m_handles->camera;
    ArvDevice* device = arv_camera_get_device(camera);
    GError* error = nullptr;
    BlackLevelMapping::Range range;
    if (ARV_IS_GC_FLOAT(arv_device_get_feature(device, "BlackLevel"))) {
        m_blackLevelIsFloat = true;
        arv_camera_get_float_bounds(camera, "BlackLevel", &range.minimum, &range.maximum, &error);
        if (!error)
            range.increment = arv_camera_get_float_increment(camera, "BlackLevel", &error);
    } else if (ARV_IS_GC_INTEGER(arv_device_get_feature(device, "BlackLevelRaw"))) {
        m_blackLevelIsFloat = false;
        gint64 minimum = 0, maximum = 0;
        arv_camera_get_integer_bounds(camera, "BlackLevelRaw", &minimum, &maximum, &error);
        // The increment of 1 holds only until the camera's own is read, which is tried only when
        // the bounds came without an error.
        range = { double(minimum), double(maximum), 1.0 };
        if (!error)
            range.increment = double(arv_camera_get_integer_increment(camera, "BlackLevelRaw", &error));
    } else {
        return;
    }
    // Bounds a camera cannot mean leave the offset to the pixels, as on a camera without the feature.
    m_hasBlackLevel = !error && BlackLevelMapping::usable(range);
    // The error is dropped, not reported, since the open goes on without the feature.
    g_clear_error(&error);
    m_blackLevelRange = range;
}

GenICamCamera::~GenICamCamera()
{
    // Decided here on the caller's thread, because the release may run after this object is gone
    // and so captures no member by reference. A silent camera is sent no stop.
    const bool stopAcquisition = m_acquiring && !silent();
    // The worker holds the last share of the Aravis objects and lets them go after any command
    // still waiting for a silent camera; releasing one that went away waits for every retry of its
    // last commands (seconds), which the operator's Close must not.
    auto release = [handles = std::move(m_handles), stopAcquisition, released = m_released]() mutable {
        if (stopAcquisition)
            arv_camera_stop_acquisition(handles->camera, nullptr);
        // The references must be gone before the signal is raised: whoever waits on it may open
        // the same camera again at once.
        handles.reset();
        released->raise();
    };
    // Either way the release runs after the commands queued earlier. For an answering camera the
    // wait is at most 500 ms, and when that passes the release still completes on the worker.
    if (silent())
        m_worker.post(std::move(release));
    else
        m_worker.run(std::move(release), g_get_monotonic_time() + kReleaseBoundUs);
}

bool GenICamCamera::release(std::unique_ptr<GenICamCamera> camera, int64_t deadlineUs)
{
    if (!camera)
        return true;
    // Copied out first, since the member disappears with the camera in the next step. The
    // destructor keeps its own bound for an answering camera, so deadlineUs limits only the wait
    // that follows it.
    const std::shared_ptr<CameraWorker::Signal> released = camera->m_released;
    camera.reset();
    return released->wait(deadlineUs);
}

QString GenICamCamera::command(
    const QString& what, std::function<void(ArvCamera*, GError**)> call, int64_t deadlineUs)
{
    // Nothing is queued for a silent camera, so the caller gets its reason at once instead of
    // waiting for a full deadline.
    if (silent())
        return lost() ? lostOutcome().reason : QStringLiteral("camera %1 does not answer").arg(m_id);
    // The command may outlive this call, so it owns everything it touches.
    struct Result {
        // If the caller has given up, nobody reads this error, and the last share of the result
        // frees it.
        GError* error = nullptr;
        ~Result() { g_clear_error(&error); }
    };
    auto result = std::make_shared<Result>();
    const int64_t startUs = g_get_monotonic_time();
    // The call can still run after this method has returned, so callers must capture by value or
    // by shared pointer, never references to their locals. The copied handles keep the camera
    // alive until then.
    const bool finished = m_worker.run(
        [handles = m_handles, result, call = std::move(call)] { call(handles->camera, &result->error); },
        deadlineUs);
    // After a timeout the result is not read, because the worker may still be writing to it.
    if (!finished) {
        m_silent = true;
        return QStringLiteral("camera %1 did not answer %2 within %3 ms")
            .arg(m_id, what)
            .arg(milliseconds(deadlineUs - startUs));
    }
    // An answer in time can still be a connection error, and it silences the camera like a missed
    // deadline. This has to precede takeError, which clears the error.
    if (meansSilence(result->error))
        m_silent = true;
    const QString error = takeError(result->error);
    return error.isEmpty() ? error : QStringLiteral("camera %1 refuses %2: %3").arg(m_id, what, error);
}

QString GenICamCamera::refusal(const QString& what) const
{
    return QStringLiteral("camera %1 refuses %2").arg(m_id, what);
}

Outcome GenICamCamera::lostOutcome() const
{
    return { CameraError::CameraLost,
        QStringLiteral("camera %1 is lost: Aravis reports its control channel gone (unplugged, switched "
                       "off or off the network)")
            .arg(m_id) };
}

bool GenICamCamera::setTriggerMode(int32_t mode, const QString& line, QString& reason)
{
    const bool wasAcquiring = m_acquiring;
    // Mode 1 uses the fixed source name and the other modes the given line; mode 0 never reads the
    // source.
    const QByteArray source = mode == 1 ? QByteArrayLiteral("Software") : line.toUtf8();
    const QString what = mode == 0 ? QStringLiteral("free running")
        : mode == 1                ? QStringLiteral("the software trigger")
                                   : QStringLiteral("the trigger line %1").arg(line);
    // Trigger features are commonly locked while the camera streams, so acquisition stops around
    // the change; the stream starts again whatever the camera said to the trigger.
    struct Restart {
        QString failure;
        bool streamGone = false;
    };
    auto restart = std::make_shared<Restart>();
    reason = command(
        what,
        [mode, source, wasAcquiring, restart, handles = m_handles](ArvCamera* camera, GError** error) {
            // A refused stop is ignored, and the trigger change is tried all the same.
            if (wasAcquiring)
                arv_camera_stop_acquisition(camera, nullptr);
            if (mode == 0) {
                if (arv_camera_is_feature_available(camera, "TriggerMode", nullptr))
                    arv_camera_clear_triggers(camera, error);
            } else {
                arv_camera_set_trigger(camera, source.constData(), error);
            }
            bool silence = false;
            // Runs even when the trigger was refused, and reports through its own string so that
            // the refusal in error is kept.
            if (QString failure = renewStream(*handles, silence); !failure.isEmpty()) {
                restart->failure = failure;
                restart->streamGone = true;
                return;
            }
            // A separate variable, because error may already hold the trigger's refusal and GLib
            // does not allow a set error to be passed in again.
            GError* startError = nullptr;
            arv_camera_start_acquisition(camera, &startError);
            if (startError)
                restart->failure
                    = QStringLiteral("does not restart acquisition: %1").arg(takeError(startError));
        },
        g_get_monotonic_time() + kCommandBoundUs);
    // Without a stream no frame can come: the next grab opens the camera again.
    if (restart->streamGone)
        m_silent = true;
    // A camera that refused the trigger but restarted still counts as acquiring, although this
    // method then returns false.
    m_acquiring = !silent() && restart->failure.isEmpty();
    // The trigger's own refusal takes precedence; a restart failure is named only when the trigger
    // itself was accepted.
    if (reason.isEmpty() && !restart->failure.isEmpty())
        reason = QStringLiteral("camera %1 %2").arg(m_id, restart->failure);
    if (!reason.isEmpty())
        return false;
    // Remembered only on success. waitFrame reads both to tell a missing external trigger from a
    // camera that sends nothing.
    m_triggerMode = mode;
    m_triggerLine = line;
    return true;
}

QString GenICamCamera::renewStream(Handles& handles, bool& silence)
{
    // A frame begun before the change may still be on its way, or waiting in the socket for
    // Aravis' receive thread; a new stream takes none of its packets, so the first frame a grab
    // gets is one of the new mode. The old stream goes first, since letting it go also closes
    // the camera's stream channel, which the new one opens again.
    GError* error = nullptr;
    // The only place that sets silence, again before takeError frees the error. The caller's
    // variable must therefore start as false.
    const auto refused = [&](const char* what) {
        silence = meansSilence(error);
        return QStringLiteral("refuses %1: %2").arg(QLatin1String(what), takeError(error));
    };
    // Asked before the old stream is let go, so a refusal here leaves handles.stream as it was.
    // The size is read anew for each stream, and its buffers are allocated to match.
    const guint payload = arv_camera_get_payload(handles.camera, &error);
    if (error || payload == 0)
        return refused("its payload size");
    if (handles.stream)
        g_object_unref(handles.stream);
    // Overwrites the released pointer in any case: on failure it becomes null, and ~Handles then
    // skips the stream instead of releasing it twice.
    handles.stream = arv_camera_create_stream(handles.camera, nullptr, nullptr, &error);
    if (!handles.stream)
        return refused("a stream");
    // Pushing hands a buffer over to the stream, so none of them is freed here.
    for (int i = 0; i < kStreamBuffers; ++i)
        arv_stream_push_buffer(handles.stream, arv_buffer_new_allocate(payload));
    return {};
}

bool GenICamCamera::setExposure(int32_t microseconds, QString& reason)
{
    reason = command(
        QStringLiteral("exposure %1 us").arg(microseconds),
        [microseconds](ArvCamera* camera, GError** error) {
            arv_camera_set_exposure_time(camera, double(microseconds), error);
        },
        g_get_monotonic_time() + kCommandBoundUs);
    return reason.isEmpty();
}

bool GenICamCamera::exposure(int32_t& microseconds)
{
    // Starts at -1, so a value that was never written fails the range test below.
    auto value = std::make_shared<double>(-1.0);
    const QString reason = command(
        QStringLiteral("reading its exposure"),
        [value](ArvCamera* camera, GError** error) { *value = arv_camera_get_exposure_time(camera, error); },
        g_get_monotonic_time() + kCommandBoundUs);
    // Written as a negated range so that NaN fails too, since comparisons with it are false. The
    // upper limit is the largest int32_t, which keeps the conversion from overflowing. On failure
    // the caller's value stays untouched.
    if (!reason.isEmpty() || !(*value >= 0.0 && *value <= 2147483647.0))
        return false;
    // Rounds to the nearest microsecond: 9999.6 becomes 10000.
    microseconds = static_cast<int32_t>(std::lround(*value));
    return true;
}

bool GenICamCamera::setBlackLevel(int32_t offset, QString& reason)
{
    // Refused here without asking the camera, so this does not mark it silent.
    if (!m_hasBlackLevel) {
        reason = refusal(QStringLiteral("a black level: it has no usable BlackLevel feature"));
        return false;
    }
    const double level = BlackLevelMapping::value(offset, m_blackLevelRange);
    // Copied into a local so that the command does not capture this object, which it may outlive.
    const bool isFloat = m_blackLevelIsFloat;
    reason = command(
        QStringLiteral("offset %1 as BlackLevel %2 (range %3..%4)")
            .arg(offset)
            .arg(level)
            .arg(m_blackLevelRange.minimum)
            .arg(m_blackLevelRange.maximum),
        [isFloat, level](ArvCamera* camera, GError** error) {
            // Writes the same feature whose bounds were read at open. The integer one takes the
            // level rounded to the nearest whole number, halves away from zero: 12.5 becomes 13.
            if (isFloat)
                arv_camera_set_float(camera, "BlackLevel", level, error);
            else
                arv_camera_set_integer(camera, "BlackLevelRaw", gint64(std::llround(level)), error);
        },
        g_get_monotonic_time() + kCommandBoundUs);
    return reason.isEmpty();
}

void GenICamCamera::flush()
{
    // A buffer given back can be filled again at once by a streaming camera, so the loop is
    // bounded: with 4 buffers it takes at most 8 frames. It ends earlier as soon as none is
    // waiting.
    for (int i = 0; i < kStreamBuffers * 2; ++i) {
        ArvBuffer* buffer = arv_stream_try_pop_buffer(m_handles->stream);
        if (!buffer)
            return;
        arv_stream_push_buffer(m_handles->stream, buffer);
    }
}

Outcome GenICamCamera::softwareTrigger(int64_t deadlineUs)
{
    // A camera that is silent but not lost passes this check; command() then returns its reason
    // without sending anything, and the code below becomes CameraLost.
    if (lost())
        return lostOutcome();
    const QString reason = command(
        QStringLiteral("the software trigger"),
        [](ArvCamera* camera, GError** error) { arv_camera_software_trigger(camera, error); }, deadlineUs);
    if (reason.isEmpty())
        return {};
    // A camera without the command refuses a setting; one that did not answer is gone.
    return { silent() ? CameraError::CameraLost : CameraError::SettingRefused, reason };
}

Outcome GenICamCamera::waitFrame(
    int64_t deadlineUs, std::shared_ptr<ImageFrame>& frame, bool triggerAgainOnLoss)
{
    const int64_t startUs = g_get_monotonic_time();
    // Success stands for no broken frame seen so far; the loop stores only other statuses here.
    ArvBufferStatus broken = ARV_BUFFER_STATUS_SUCCESS;
    for (;;) {
        // Computed anew in each round, so skipped frames do not extend the wait. With 300 ms
        // allowed and 120 ms used, the next pop waits 180 ms. Once nothing remains, no pop is
        // made: a negative value cast to unsigned would become an enormous wait.
        const int64_t remaining = deadlineUs - g_get_monotonic_time();
        ArvBuffer* buffer = remaining > 0
            ? arv_stream_timeout_pop_buffer(m_handles->stream, static_cast<guint64>(remaining))
            : nullptr;
        if (!buffer)
            break;
        const ArvBufferStatus status = arv_buffer_get_status(buffer);
        // convertFrame also hands the buffer back, so this path must not push it again.
        if (status == ARV_BUFFER_STATUS_SUCCESS)
            return convertFrame(buffer, frame);
        // A transfer that lost packets is dropped, as a network camera's viewer does, and the grab
        // waits for the next whole frame within its time bound; only then is it reported.
        broken = status;
        // Given back before the new trigger, so that the stream has this buffer available for the
        // frame that follows.
        arv_stream_push_buffer(m_handles->stream, buffer);
        // The broken frame used up its trigger, and in software trigger mode no other would follow
        // by itself. A trigger that fails ends the wait before the deadline.
        if (triggerAgainOnLoss && softwareTrigger(deadlineUs).code != 0)
            break;
    }
    // The checks run from the most to the least specific cause: lost control, then broken frames,
    // then a missing line trigger, then no frame at all.
    if (lost())
        return lostOutcome();
    const qint64 waitedMs = milliseconds(deadlineUs - startUs);
    if (broken != ARV_BUFFER_STATUS_SUCCESS) {
        m_silent = true;
        return { CameraError::BadFrame,
            QStringLiteral("camera %1 sent only broken frames within %2 ms (the last one: %3)")
                .arg(m_id)
                .arg(waitedMs)
                .arg(statusName(broken)) };
    }
    // The camera is not marked silent here: without a signal on its line, sending nothing is what
    // it should do, and later commands must still reach it.
    if (m_triggerMode == 2) {
        return { BoardError::TriggerTimeout,
            QStringLiteral("camera %1 saw no trigger on its line %2 within %3 ms")
                .arg(m_id, m_triggerLine)
                .arg(waitedMs) };
    }
    // Later commands are now answered without being sent until markAnswering() clears the mark.
    m_silent = true;
    return { CameraError::FrameTimeout,
        QStringLiteral("camera %1 sent no frame within %2 ms").arg(m_id).arg(waitedMs) };
}

// Produces the grey frame and returns the buffer to the stream on each path, failed ones included;
// otherwise the stream would run out of buffers. A wrong pixel format leaves the caller's frame
// unchanged, while a failed conversion sets it to null.
Outcome GenICamCamera::convertFrame(ArvBuffer* buffer, std::shared_ptr<ImageFrame>& frame)
{
    Outcome outcome;
    if (arv_buffer_get_image_pixel_format(buffer) != ARV_PIXEL_FORMAT_MONO_8) {
        outcome = { CameraError::BadFrame,
            QStringLiteral("camera %1 sent a frame that is not Mono8 (pixel format 0x%2)")
                .arg(m_id)
                .arg(arv_buffer_get_image_pixel_format(buffer), 8, 16, QLatin1Char('0')) };
    } else {
        MonoFrameConverter::Source source;
        source.data = static_cast<const uint8_t*>(arv_buffer_get_image_data(buffer, &source.size));
        source.width = arv_buffer_get_image_width(buffer);
        source.height = arv_buffer_get_image_height(buffer);
        gint xPadding = 0, yPadding = 0;
        arv_buffer_get_image_padding(buffer, &xPadding, &yPadding);
        // Mono8 takes one byte per pixel, so the width in pixels and the padding in bytes can be
        // added: 1920 pixels with 8 bytes of padding give rows 1928 bytes apart.
        source.stride = source.width + xPadding;
        frame = MonoFrameConverter::convert(source);
        if (!frame)
            outcome = { CameraError::BadFrame,
                QStringLiteral("camera %1 sent a frame shorter than its size %2 x %3")
                    .arg(m_id)
                    .arg(source.width)
                    .arg(source.height) };
    }
    // Only after the conversion, because source.data points into this buffer and Aravis may refill
    // it once it is pushed.
    arv_stream_push_buffer(m_handles->stream, buffer);
    return outcome;
}
