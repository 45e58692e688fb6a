#include "SourcePipeline.h"

#include "ElementPackages.h"
#include "GstError.h"

#include <QStringList>
#include <chrono>
#include <gst/gst.h>

namespace {

using StoreRef = std::shared_ptr<FrameStore>;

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
    FrameStore& store = **static_cast<StoreRef*>(data);
    if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR) {
        GError* error = nullptr;
        gchar* debug = nullptr;
        gst_message_parse_error(message, &error, &debug);
        const QString details = QString::fromUtf8(debug ? debug : "");
        const int channel = GST_IS_ELEMENT(GST_MESSAGE_SRC(message))
            ? SourceChannel::channelOf(GST_ELEMENT(GST_MESSAGE_SRC(message)))
            : -1;
        QString text = QString::fromUtf8(error->message).simplified();
        if (!details.isEmpty())
            text += QStringLiteral(" (%1)").arg(details.simplified().left(400));
        store.fail(channel, kindOf(error, details), text);
        g_clear_error(&error);
        g_free(debug);
    }
    // A handler that drops a message owns it.
    gst_message_unref(message);
    return GST_BUS_DROP;
}

} // namespace

SourcePipeline::SourcePipeline(const GstConfig& config)
    : m_config(config)
    , m_store(std::make_shared<FrameStore>(BoardLimits::kChannelSlots))
{
}

int64_t SourcePipeline::memoryGrowthBound(const GstConfig& config)
{
    return kMemoryGrowthBytes + int64_t { 16 } * config.channelCount() * config.width * config.height;
}

SourcePipeline::~SourcePipeline()
{
    m_watch.reset();
    if (!m_pipeline)
        return;
    for (const auto& channel : m_channels)
        if (channel)
            channel->stopping();
    gst_element_set_state(m_pipeline, GST_STATE_NULL);
    GstBus* bus = gst_element_get_bus(m_pipeline);
    gst_bus_set_sync_handler(bus, nullptr, nullptr, nullptr);
    gst_object_unref(bus);
    gst_object_unref(m_pipeline);
}

Outcome SourcePipeline::build()
{
    m_pipeline = gst_pipeline_new("board");
    GstClock* clock = gst_system_clock_obtain();
    gst_pipeline_use_clock(GST_PIPELINE(m_pipeline), clock);
    gst_object_unref(clock);
    GstBus* bus = gst_element_get_bus(m_pipeline);
    gst_bus_set_sync_handler(
        bus, onMessage, new StoreRef(m_store), [](gpointer data) { delete static_cast<StoreRef*>(data); });
    gst_object_unref(bus);
    for (int channel = 0; channel < BoardLimits::kChannelSlots; ++channel) {
        if (m_config.sources[static_cast<size_t>(channel)].isEmpty())
            continue;
        auto& slot = m_channels[static_cast<size_t>(channel)];
        slot = std::make_unique<SourceChannel>(channel, m_store);
        if (Outcome outcome = slot->build(m_pipeline, m_config); outcome.failed()) {
            if (const int line = m_config.sourceLines[static_cast<size_t>(channel)])
                outcome.reason = QStringLiteral("line %1: %2").arg(line).arg(outcome.reason);
            return outcome;
        }
    }
    return {};
}

Outcome SourcePipeline::start()
{
    if (Outcome built = build(); built.failed())
        return built;
    setExposure(m_config.exposureUs);
    const int64_t growth = memoryGrowthBound(m_config);
    const int64_t limit = MemoryWatch::residentBytes() + growth;
    m_watch = std::make_unique<MemoryWatch>(
        limit, [store = m_store, pipeline = m_pipeline, growth](int64_t resident) {
            store->fail(-1, FrameStore::Failure::Memory,
                QStringLiteral(
                    "the sources were stopped: the program's memory grew to %1 MiB, more than the %2 MiB "
                    "a board of these sources may add")
                    .arg(resident >> 20)
                    .arg(growth >> 20));
            gst_element_call_async(
                pipeline,
                [](GstElement* stopped, gpointer) { gst_element_set_state(stopped, GST_STATE_NULL); },
                nullptr, nullptr);
        });
    gst_element_set_state(m_pipeline, GST_STATE_PLAYING);
    return waitForFirstFrames();
}

Outcome SourcePipeline::waitForFirstFrames()
{
    const auto deadline
        = std::chrono::steady_clock::now() + std::chrono::microseconds(m_config.startTimeoutUs);
    Outcome outcome;
    const bool settled = m_store->wait(
        deadline, [&](const std::vector<FrameStore::Channel>& channels, const FrameStore::Channel& pipeline) {
            const auto failed = [&](const FrameStore::Channel& c, int channel) {
                const QString who = channel < 0 ? QStringLiteral("the pipeline")
                                                : QStringLiteral("channel %1").arg(channel);
                switch (c.failure) {
                case FrameStore::Failure::None:
                    return false;
                case FrameStore::Failure::Negotiation:
                    outcome = { GstError::CapsNotNegotiated,
                        QStringLiteral("%1: the source's format cannot be converted to grey: %2")
                            .arg(who, c.message) };
                    return true;
                case FrameStore::Failure::MissingPlugin:
                    outcome = { GstError::ElementMissing,
                        QStringLiteral("%1: an element the stream needs is not installed: %2")
                            .arg(who, c.message) };
                    return true;
                case FrameStore::Failure::Refused:
                    outcome = { GstError::ElementRefused, c.message };
                    return true;
                case FrameStore::Failure::Memory:
                    outcome = { GstError::OpenMemoryBound, c.message };
                    return true;
                case FrameStore::Failure::Error:
                    outcome = { GstError::SourceNotStarted,
                        QStringLiteral("%1 did not start: %2").arg(who, c.message) };
                    return true;
                }
                return false;
            };
            if (failed(pipeline, -1))
                return true;
            bool all = true;
            for (int channel = 0; channel < BoardLimits::kChannelSlots; ++channel) {
                if (m_config.sources[static_cast<size_t>(channel)].isEmpty())
                    continue;
                const FrameStore::Channel& c = channels[static_cast<size_t>(channel)];
                if (failed(c, channel))
                    return true;
                if (c.recent.empty() && c.ended) {
                    outcome = { GstError::SourceNotStarted,
                        QStringLiteral("channel %1 ended before its first frame").arg(channel) };
                    return true;
                }
                all = all && !c.recent.empty();
            }
            return all;
        });
    if (!settled) {
        QStringList silent;
        m_store->wait(std::chrono::steady_clock::now(),
            [&](const std::vector<FrameStore::Channel>& channels, const FrameStore::Channel&) {
                for (int channel = 0; channel < BoardLimits::kChannelSlots; ++channel) {
                    if (!m_config.sources[static_cast<size_t>(channel)].isEmpty()
                        && channels[static_cast<size_t>(channel)].recent.empty())
                        silent << QString::number(channel);
                }
                return true;
            });
        return { GstError::SourceNotStarted,
            QStringLiteral("channel %1 gave no frame within %2 ms of starting")
                .arg(silent.join(QStringLiteral(", ")))
                .arg(m_config.startTimeoutUs / 1000) };
    }
    return outcome;
}

bool SourcePipeline::setExposure(int32_t microseconds)
{
    bool applied = false;
    for (const auto& channel : m_channels) {
        if (channel && channel->setExposure(microseconds))
            applied = true;
    }
    return applied;
}
