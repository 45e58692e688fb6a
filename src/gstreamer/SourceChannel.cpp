#include "SourceChannel.h"

#include "ElementPackages.h"
#include "ElementPolicy.h"
#include "ElementWalk.h"
#include "GreyOutput.h"
#include "GstError.h"
#include "V4l2InputStatus.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <gst/app/gstappsink.h>
#include <gst/gst.h>

namespace {

constexpr const char* kChannelKey = "lumo-channel";
// Our filter at the end of each description.
constexpr const char* kOutput = "lumo_output";

using ContextRef = std::shared_ptr<BranchContext>;

gpointer share(const ContextRef& context) { return new ContextRef(context); }

void release(gpointer data) { delete static_cast<ContextRef*>(data); }

void releaseClosure(gpointer data, GClosure*) { release(data); }

BranchContext& contextOf(gpointer data) { return **static_cast<ContextRef*>(data); }

GstFlowReturn onNewSample(GstAppSink* sink, gpointer data)
{
    BranchContext& context = contextOf(data);
    // An exception must not cross GStreamer's C frames; a frame the program has no memory for
    // stops the channel with a code.
    try {
        GreyOutput::deliver(sink, context);
        return GST_FLOW_OK;
    } catch (const std::bad_alloc&) {
        context.store->fail(context.channel, FrameStore::Failure::Memory,
            QStringLiteral("channel %1: no memory left for a frame of %2 x %3")
                .arg(context.channel)
                .arg(context.width)
                .arg(context.height));
        return GST_FLOW_ERROR;
    }
}

void restartSource(GstElement* sink, gpointer data)
{
    BranchContext& context = contextOf(data);
    if (context.stopping)
        return;
    // The source starts again at time 0 of its stream: it is shifted to the pipeline's time now,
    // so that its frames are shown at their pace and stamped with the time they come.
    GstClock* clock = gst_element_get_clock(sink);
    if (clock && context.output) {
        const GstClockTime now = gst_clock_get_time(clock);
        const GstClockTime base = gst_element_get_base_time(sink);
        if (now > base)
            gst_pad_set_offset(context.output, static_cast<gint64>(now - base));
    }
    if (clock)
        gst_object_unref(clock);
    context.store->restarted(context.channel);
    if (!gst_element_seek_simple(
            sink, GST_FORMAT_TIME, GstSeekFlags(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_KEY_UNIT), 0))
        context.store->endOfStream(context.channel);
}

// Whether what feeds the sink is live (a camera, a capture card, a stream): asked while the
// elements are still there, at the end of their stream.
bool feedsLive(GstAppSink* sink)
{
    GstPad* pad = gst_element_get_static_pad(GST_ELEMENT(sink), "sink");
    GstQuery* query = gst_query_new_latency();
    gboolean live = FALSE;
    if (gst_pad_peer_query(pad, query))
        gst_query_parse_latency(query, &live, nullptr, nullptr);
    gst_query_unref(query);
    gst_object_unref(pad);
    return live;
}

void onEndOfStream(GstAppSink* sink, gpointer data)
{
    BranchContext& context = contextOf(data);
    // A live source has no beginning to go back to: its end is its loss (an RTSP server that
    // closed the session, a device gone), whatever the transport.
    if (feedsLive(sink)) {
        context.store->fail(context.channel, FrameStore::Failure::Error,
            QStringLiteral("the live source ended its stream (its server or device stopped sending)"));
        return;
    }
    if (!context.loop || context.stopping) {
        context.store->endOfStream(context.channel);
        return;
    }
    // A still image is not decoded again and again: its one frame stands for all.
    switch (context.store->framesSinceStart(context.channel)) {
    case 0:
        context.store->endOfStream(context.channel);
        return;
    case 1:
        context.store->holdStill(context.channel);
        return;
    default:
        break;
    }
    // A seek may not be sent from the streaming thread that carries the end of stream.
    gst_element_call_async(GST_ELEMENT(sink), restartSource, share(*static_cast<ContextRef*>(data)), release);
}

// A source's video larger than its share of the board's pixels is stopped at its caps, before
// the board converts a frame of it.
GstPadProbeReturn onOutputCaps(GstPad* pad, GstPadProbeInfo* info, gpointer data)
{
    GstEvent* event = GST_PAD_PROBE_INFO_EVENT(info);
    if (!event || GST_EVENT_TYPE(event) != GST_EVENT_CAPS)
        return GST_PAD_PROBE_OK;
    BranchContext& context = contextOf(data);
    GstCaps* caps = nullptr;
    gst_event_parse_caps(event, &caps);
    const GstStructure* video
        = caps && gst_caps_get_size(caps) > 0 ? gst_caps_get_structure(caps, 0) : nullptr;
    int width = 0;
    int height = 0;
    if (!video || !gst_structure_get_int(video, "width", &width)
        || !gst_structure_get_int(video, "height", &height)
        || int64_t { width } * height <= SourceChannel::maxSourcePixels(context.channels))
        return GST_PAD_PROBE_OK;
    context.store->fail(context.channel, FrameStore::Failure::Negotiation,
        QStringLiteral(
            "the source's video is %1 x %2 pixels, more than the %3 a channel of this board may take")
            .arg(width)
            .arg(height)
            .arg(SourceChannel::maxSourcePixels(context.channels)));
    GST_ELEMENT_ERROR(GST_PAD_PARENT(pad), STREAM, FORMAT, ("video too large for the board"), (nullptr));
    return GST_PAD_PROBE_DROP;
}

void onElementAdded(GstBin*, GstBin* parent, GstElement* element, gpointer data)
{
    BranchContext& context = contextOf(data);
    QString refused = ElementPolicy::refusalWhenAdded(GST_ELEMENT_CAST(parent), element);
    if (refused.isEmpty() && ++context.added > ElementPolicy::kMaxAddedElements)
        refused = QStringLiteral("%1 (more than %2 elements added while running)")
                      .arg(factoryName(element))
                      .arg(ElementPolicy::kMaxAddedElements);
    if (refused.isEmpty()) {
        ElementPolicy::boundQueues(element);
        return;
    }
    // Kept from following its parent's state, and the whole pipeline stopped, so that the
    // element never writes; the grab reports the refusal.
    gst_element_set_locked_state(element, TRUE);
    context.store->fail(context.channel, FrameStore::Failure::Refused,
        QStringLiteral("channel %1: the source added %2, which a source may not hold")
            .arg(context.channel)
            .arg(refused));
    gst_element_call_async(
        context.pipeline,
        [](GstElement* pipeline, gpointer) { gst_element_set_state(pipeline, GST_STATE_NULL); }, nullptr,
        nullptr);
}

} // namespace

SourceChannel::SourceChannel(int channel, std::shared_ptr<FrameStore> store)
    : m_channel(channel)
    , m_store(std::move(store))
    , m_context(std::make_shared<BranchContext>())
{
    m_context->store = m_store;
    m_context->channel = channel;
}

SourceChannel::~SourceChannel()
{
    // Ours since the parse, whether or not the pipeline holds it too.
    if (m_source)
        gst_object_unref(m_source);
}

int SourceChannel::channelOf(GstElement* element)
{
    int channel = -1;
    findUpwards(GST_OBJECT(element), [&](GstObject* object) {
        if (gpointer mark = g_object_get_data(G_OBJECT(object), kChannelKey))
            channel = GPOINTER_TO_INT(mark) - 1;
        return channel >= 0;
    });
    return channel;
}

Outcome SourceChannel::parse(const QString& description)
{
    // Our filter closes the description: a description may end in caps (which gst-launch syntax
    // allows only between two links) or in a demuxer or decoder whose video pad appears later,
    // which the parser then links by itself. A source that can give 4:2:0 YUV is asked for it
    // first, so that a test source paints white at the luma 235 that we stretch rather than at
    // its grey 235, which nothing marks as studio range.
    const QByteArray text = description.toUtf8() + " ! capsfilter name=" + kOutput
        + " caps=\"video/x-raw,format=I420;video/x-raw\"";
    if (const QString refused = ElementPolicy::textRefusal(description); !refused.isEmpty())
        return { GstError::ElementRefused, QStringLiteral("channel %1: %2").arg(m_channel).arg(refused) };
    Outcome outcome = parseText(text, description, m_source);
    if (outcome.code != GstError::DescriptionInvalid)
        return outcome;
    // The description cannot be linked to our filter: if it parses alone, it either ends in an
    // element that gives no video (a sink among them) or in video we cannot take.
    GstElement* alone = nullptr;
    if (parseText(description.toUtf8(), description, alone).failed())
        return outcome;
    Outcome refused = refusal(alone);
    gst_object_unref(alone);
    if (refused.failed())
        return refused;
    return { GstError::CapsNotNegotiated,
        QStringLiteral("channel %1: the output of \"%2\" is not video that can be converted to grey")
            .arg(m_channel)
            .arg(description) };
}

Outcome SourceChannel::refusal(GstElement* parsed) const
{
    const QString refused = ElementPolicy::firstRefused(parsed);
    if (refused.isEmpty())
        return {};
    return { GstError::ElementRefused,
        QStringLiteral("channel %1: the source may not hold %2").arg(m_channel).arg(refused) };
}

Outcome SourceChannel::parseText(const QByteArray& text, const QString& description, GstElement*& parsed)
{
    GstParseContext* context = gst_parse_context_new();
    GError* error = nullptr;
    GstElement* bin = gst_parse_bin_from_description_full(
        text.constData(), FALSE, context, GST_PARSE_FLAG_FATAL_ERRORS, &error);
    Outcome outcome;
    if (!bin || error) {
        const QString message = QString::fromUtf8(error ? error->message : "no element").simplified();
        if (error && error->domain == GST_PARSE_ERROR && error->code == GST_PARSE_ERROR_NO_SUCH_ELEMENT) {
            QStringList missing;
            if (gchar** names = gst_parse_context_get_missing_elements(context)) {
                for (gchar** name = names; *name; ++name)
                    missing << ElementPackages::describe(QString::fromUtf8(*name));
                g_strfreev(names);
            }
            outcome = { GstError::ElementMissing,
                QStringLiteral("channel %1: element not installed: %2")
                    .arg(m_channel)
                    .arg(missing.join(QStringLiteral(", "))) };
        } else {
            outcome = { GstError::DescriptionInvalid,
                QStringLiteral("channel %1: the source \"%2\" does not parse: %3")
                    .arg(m_channel)
                    .arg(description, message) };
        }
        if (bin)
            gst_object_unref(gst_object_ref_sink(bin));
    } else {
        parsed = GST_ELEMENT(gst_object_ref_sink(bin));
    }
    g_clear_error(&error);
    gst_parse_context_free(context);
    return outcome;
}

void SourceChannel::resolveLocations(const QString& folder)
{
    // Relative file names are taken from the configuration file's folder, as the simulated
    // board's replay images are.
    forEachElement(m_source, [&](GstElement* element) {
        const QString factory = factoryName(element);
        if (factory != QLatin1String("filesrc") && factory != QLatin1String("multifilesrc"))
            return;
        gchar* location = nullptr;
        g_object_get(element, "location", &location, nullptr);
        const QString path = QString::fromUtf8(location ? location : "");
        g_free(location);
        if (path.isEmpty() || QFileInfo(path).isAbsolute())
            return;
        QString base = QDir(folder).absolutePath() + QLatin1Char('/');
        if (factory == QLatin1String("multifilesrc"))
            base.replace(QLatin1Char('%'), QStringLiteral("%%")); // its location is a pattern
        g_object_set(element, "location", (base + path).toUtf8().constData(), nullptr);
    });
}

Outcome SourceChannel::build(GstElement* pipeline, const GstConfig& config)
{
    const QString& description = config.sources[static_cast<size_t>(m_channel)];
    if (Outcome parsed = parse(description); parsed.failed())
        return parsed;
    resolveLocations(config.folder);
    if (Outcome refused = refusal(m_source); refused.failed())
        return refused;
    ElementPolicy::boundQueues(m_source);
    boundSides();
    return addConversion(pipeline, config);
}

Outcome SourceChannel::addConversion(GstElement* pipeline, const GstConfig& config)
{
    BranchContext& context = *m_context;
    context.width = config.width;
    context.height = config.height;
    context.loop = config.loop;
    context.channels = config.channelCount();
    context.pipeline = pipeline;

    GstElement* branch = gst_bin_new(QStringLiteral("channel%1").arg(m_channel).toUtf8().constData());
    g_object_set_data(G_OBJECT(branch), kChannelKey, GINT_TO_POINTER(m_channel + 1));
    GreyOutput::Elements end;
    if (Outcome made = GreyOutput::add(branch, context, end); made.failed()) {
        gst_object_unref(gst_object_ref_sink(branch));
        return made;
    }
    gst_bin_add(GST_BIN(branch), m_source);
    gst_bin_add(GST_BIN(pipeline), branch);
    GstElement* sink = end.sink;
    GstPad* in = end.input;

    GstAppSinkCallbacks callbacks {};
    callbacks.new_sample = onNewSample;
    callbacks.eos = onEndOfStream;
    gst_app_sink_set_callbacks(GST_APP_SINK(sink), &callbacks, share(m_context), release);
    g_signal_connect_data(m_source, "deep-element-added", G_CALLBACK(onElementAdded), share(m_context),
        releaseClosure, GConnectFlags(0));

    // The output is given a pad of the bin by hand (its caps are settled in negotiation, where a
    // source too large for the board fails with its own reason): the parser's own ghosting would take the
    // unlinked input of every element waiting for a delayed link too, and block that link.
    GstElement* output = gst_bin_get_by_name(GST_BIN(m_source), kOutput);
    if (GstPad* input = output ? gst_element_get_static_pad(output, "sink") : nullptr) {
        gst_pad_add_probe(
            input, GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM, onOutputCaps, share(m_context), release);
        gst_object_unref(input);
    }
    GstPad* target = output ? gst_element_get_static_pad(output, "src") : nullptr;
    GstPad* out = target ? gst_ghost_pad_new("src", target) : nullptr;
    const bool linked = out && gst_element_add_pad(m_source, out)
        && gst_pad_link_full(out, in, GST_PAD_LINK_CHECK_HIERARCHY) == GST_PAD_LINK_OK;
    context.output = linked ? out : nullptr;
    if (target)
        gst_object_unref(target);
    if (output)
        gst_object_unref(output);
    gst_object_unref(in);
    if (!linked)
        return { GstError::DescriptionInvalid,
            QStringLiteral("channel %1: the source \"%2\" gives no video output to convert")
                .arg(m_channel)
                .arg(config.sources[static_cast<size_t>(m_channel)]) };
    return {};
}

void SourceChannel::boundSides()
{
    // Once the description is checked (a size it asks for is refused with its own words): a larger
    // source fails to negotiate before it makes a frame.
    GstElement* output = gst_bin_get_by_name(GST_BIN(m_source), kOutput);
    if (!output)
        return;
    const QByteArray sides = ",width=[1," + QByteArray::number(BoardLimits::kMaxSide) + "],height=[1,"
        + QByteArray::number(BoardLimits::kMaxSide) + "]";
    GstCaps* caps
        = gst_caps_from_string(("video/x-raw,format=I420" + sides + ";video/x-raw" + sides).constData());
    g_object_set(output, "caps", caps, nullptr);
    gst_caps_unref(caps);
    gst_object_unref(output);
}

int64_t SourceChannel::maxSourcePixels(int channels)
{
    return BoardLimits::kMaxTotalPixels / std::max(1, channels);
}

void SourceChannel::stopping() { m_context->stopping = true; }

bool SourceChannel::setExposure(int32_t microseconds)
{
    if (!m_source)
        return false;
    bool applied = false;
    forEachElement(m_source, [&](GstElement* element) {
        const QString factory = factoryName(element);
        if (factory == QLatin1String("v4l2src")) {
            // V4L2 counts the absolute exposure in units of 100 us, and takes it only in manual mode (1).
            GstStructure* controls = gst_structure_new("controls", "auto_exposure", G_TYPE_INT, 1,
                "exposure_time_absolute", G_TYPE_INT, std::max(1, microseconds / 100), nullptr);
            g_object_set(element, "extra-controls", controls, nullptr);
            gst_structure_free(controls);
            applied = true;
        } else if (factory == QLatin1String("aravissrc")) {
            gst_util_set_object_arg(G_OBJECT(element), "exposure-auto", "off");
            g_object_set(element, "exposure", static_cast<double>(microseconds), nullptr);
            applied = true;
        }
    });
    return applied;
}

QString SourceChannel::inputProblem() const
{
    QString problem;
    if (!m_source)
        return problem;
    forEachElement(m_source, [&](GstElement* element) {
        if (problem.isEmpty() && factoryName(element) == QLatin1String("v4l2src"))
            problem = V4l2InputStatus::of(element);
    });
    return problem;
}
