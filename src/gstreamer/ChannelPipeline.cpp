/*
 * Owns one channel's GStreamer pipeline from build() through play() to its stop, and passes what
 * its bus reports to the shared FrameStore. The bus handler runs on the posting threads and
 * reaches the store through a BusTarget of its own, not through the ChannelPipeline. The work on
 * the source itself is left to SourceChannel, which exists only after build(); play() and
 * stopSoon() need the pipeline that build() makes.
 */
#include "ChannelPipeline.h"

#include "ElementWalk.h"

#include <QString>

namespace {

// The shared pointer keeps the store alive for as long as the handler is registered on the bus.
struct BusTarget {
    std::shared_ptr<FrameStore> store;
    int channel;
};

// Sorts an error by its domain and code, and also by its debug text: elements often report a
// failed negotiation as a general stream error whose debug string alone says "not-negotiated".
FrameStore::Failure kindOf(const GError* error, const QString& debug)
{
    if (error->domain == GST_CORE_ERROR && error->code == GST_CORE_ERROR_MISSING_PLUGIN)
        return FrameStore::Failure::MissingPlugin;
    if ((error->domain == GST_STREAM_ERROR && error->code == GST_STREAM_ERROR_FORMAT)
        || (error->domain == GST_CORE_ERROR && error->code == GST_CORE_ERROR_NEGOTIATION)
        || debug.contains(QLatin1String("not-negotiated")))
        return FrameStore::Failure::Negotiation;
    return FrameStore::Failure::Error;
}

// Runs on the thread that posts: stores what matters and drops every message, so that the bus
// never holds one.
GstBusSyncReply onMessage(GstBus*, GstMessage* message, gpointer data)
{
    const BusTarget& target = *static_cast<BusTarget*>(data);
    if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR) {
        GError* error = nullptr;
        gchar* debug = nullptr;
        // Hands over copies of the error and the debug string, freed below; the debug string may
        // be null.
        gst_message_parse_error(message, &error, &debug);
        const QString details = QString::fromUtf8(debug ? debug : "");
        QString text = QString::fromUtf8(error->message).simplified();
        if (!details.isEmpty())
            text += QStringLiteral(" (%1)").arg(details.simplified().left(400));
        // The kind is judged from the whole debug string, while the stored text holds at most 400
        // characters of it.
        target.store->fail(target.channel, kindOf(error, details), text);
        g_clear_error(&error);
        g_free(debug);
    }
    // What a source says it is doing (rtspsrc: "Connecting to rtsp://...", "Sent PLAY request"):
    // the channel's health tells a stream that stands but sends nothing from one never set up.
    if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_PROGRESS && GST_IS_ELEMENT(GST_MESSAGE_SRC(message))) {
        GstProgressType type = GST_PROGRESS_TYPE_START;
        gchar* text = nullptr;
        gst_message_parse_progress(message, &type, nullptr, &text);
        target.store->sourceSays(target.channel,
            QStringLiteral("%1: %2").arg(factoryName(GST_ELEMENT(GST_MESSAGE_SRC(message))),
                QString::fromUtf8(text ? text : "").simplified().left(200)));
        g_free(text);
    }
    // A handler that drops a message owns it.
    gst_message_unref(message);
    return GST_BUS_DROP;
}

} // namespace

ChannelPipeline::ChannelPipeline(int channel, const GstConfig& config, std::shared_ptr<FrameStore> store)
    : m_channel(channel)
    , m_config(config)
    , m_store(std::move(store))
{
}

ChannelPipeline::~ChannelPipeline()
{
    if (!m_pipeline)
        return;
    // Said before the state change, so that an end of stream during the stop does not start the
    // source again.
    stopping();
    gst_element_set_state(m_pipeline, GST_STATE_NULL);
    GstBus* bus = gst_element_get_bus(m_pipeline);
    // Clearing the handler runs the delete function given in build(), which frees the BusTarget.
    // The pipeline is already at NULL by then.
    gst_bus_set_sync_handler(bus, nullptr, nullptr, nullptr);
    gst_object_unref(bus);
    gst_object_unref(m_pipeline);
}

Outcome ChannelPipeline::build()
{
    m_pipeline = gst_pipeline_new(QStringLiteral("board-channel%1").arg(m_channel).toUtf8().constData());
    GstClock* clock = gst_system_clock_obtain();
    // Fixes the clock; otherwise the pipeline would choose one itself, perhaps one provided by a
    // source, and times would not compare between channels.
    gst_pipeline_use_clock(GST_PIPELINE(m_pipeline), clock);
    gst_object_unref(clock);
    GstBus* bus = gst_element_get_bus(m_pipeline);
    gst_bus_set_sync_handler(bus, onMessage, new BusTarget { m_store, m_channel },
        [](gpointer data) { delete static_cast<BusTarget*>(data); });
    gst_object_unref(bus);
    m_source = std::make_unique<SourceChannel>(m_channel, m_store);
    Outcome outcome = m_source->build(m_pipeline, m_config);
    if (outcome.failed()) {
        if (const int line = m_config.sourceLines[static_cast<size_t>(m_channel)])
            outcome.reason = QStringLiteral("line %1: %2").arg(line).arg(outcome.reason);
    }
    return outcome;
}

void ChannelPipeline::play() { gst_element_set_state(m_pipeline, GST_STATE_PLAYING); }

// Returns before the stop is done. It does not call stopping(), so a caller that wants no restart
// at an end of stream says that first.
void ChannelPipeline::stopSoon()
{
    gst_element_call_async(
        m_pipeline, [](GstElement* stopped, gpointer) { gst_element_set_state(stopped, GST_STATE_NULL); },
        nullptr, nullptr);
}

void ChannelPipeline::stopping()
{
    if (m_source)
        m_source->stopping();
}

QString ChannelPipeline::inputProblem() const { return m_source ? m_source->inputProblem() : QString(); }

// False before build() as well as when the source refuses.
bool ChannelPipeline::setExposure(int32_t microseconds)
{
    return m_source && m_source->setExposure(microseconds);
}
