/*
 * Judges a GStreamer source description in stages, each answering with a refusal text that is
 * empty for a pass. textRefusal sees the raw text; firstRefused takes the parsed bin, runs refusal
 * over its elements and then counts them; refusalWhenAdded handles what a running bin adds. Within
 * refusal, the rule found by factory name and class steers the rest: properties are compared with
 * those of a newly made element, then files, devices and listening addresses are checked where
 * they apply. boundQueues refuses nothing and lowers queue limits instead.
 */
#include "ElementPolicy.h"

#include "BoardLimits.h"
#include "ElementRules.h"
#include "ElementWalk.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <gio/gio.h>
#include <sys/stat.h>
#include <vector>

namespace {

// Gives an empty string both for a property the element lacks and for one that is unset. The
// property must be of string type, because g_object_get writes a gchar pointer here; that copy is
// ours to free.
QString stringProperty(GstElement* element, const char* name)
{
    if (!g_object_class_find_property(G_OBJECT_GET_CLASS(element), name))
        return {};
    gchar* value = nullptr;
    g_object_get(element, name, &value, nullptr);
    QString text = QString::fromUtf8(value ? value : "");
    g_free(value);
    return text;
}

// Shared by the queue count in firstRefused and by boundQueues, so a factory added here is both
// counted and bounded.
bool isQueue(const QString& factory)
{
    return factory == QLatin1String("queue") || factory == QLatin1String("queue2")
        || factory == QLatin1String("multiqueue");
}

// Plain values (numbers, switches, choices) cannot name a file or an address.
bool isPlain(GType type)
{
    // Each registered enum or flags type has a GType of its own; its fundamental type brings them
    // all down to G_TYPE_ENUM or G_TYPE_FLAGS.
    switch (G_TYPE_FUNDAMENTAL(type)) {
    case G_TYPE_BOOLEAN:
    case G_TYPE_CHAR:
    case G_TYPE_UCHAR:
    case G_TYPE_INT:
    case G_TYPE_UINT:
    case G_TYPE_LONG:
    case G_TYPE_ULONG:
    case G_TYPE_INT64:
    case G_TYPE_UINT64:
    case G_TYPE_FLOAT:
    case G_TYPE_DOUBLE:
    case G_TYPE_ENUM:
    case G_TYPE_FLAGS:
        return true;
    default:
        return false;
    }
}

// Widens integer values to one type for comparing with a limit. Negative numbers become 0, since a
// bare cast would turn -1 into 18446744073709551615. Types outside the switch also give 0.
uint64_t unsignedValue(const GValue* value)
{
    switch (G_TYPE_FUNDAMENTAL(G_VALUE_TYPE(value))) {
    case G_TYPE_UINT:
        return g_value_get_uint(value);
    case G_TYPE_ULONG:
        return g_value_get_ulong(value);
    case G_TYPE_UINT64:
        return g_value_get_uint64(value);
    case G_TYPE_INT:
        return static_cast<uint64_t>(std::max(0, g_value_get_int(value)));
    case G_TYPE_INT64:
        return static_cast<uint64_t>(std::max<gint64>(0, g_value_get_int64(value)));
    default:
        return 0;
    }
}

// A fixed width or height in caps beyond the board's largest side.
QString oversizedCaps(const GstCaps* caps)
{
    if (!caps)
        return {};
    for (guint i = 0; i < gst_caps_get_size(caps); ++i) {
        const GstStructure* structure = gst_caps_get_structure(caps, i);
        for (const char* field : { "width", "height" }) {
            int side = 0;
            // gst_structure_get_int answers false for a missing field and for a range or list, so
            // only a single number is compared.
            if (gst_structure_get_int(structure, field, &side) && side > BoardLimits::kMaxSide)
                return QStringLiteral("caps with %1=%2 (at most %3)")
                    .arg(QLatin1String(field))
                    .arg(side)
                    .arg(BoardLimits::kMaxSide);
        }
    }
    return {};
}

// Judges one property the description gave a value other than the element's own default.
QString settingRefusal(
    const QString& factory, const ElementRules::Rule& rule, GParamSpec* spec, const GValue* value)
{
    const QString name = QString::fromUtf8(g_param_spec_get_name(spec));
    const QString what = QStringLiteral("%1 %2=").arg(factory, name);
    // This must come before the test for plain types: rtspsrc's backchannel is of a plain type and
    // would otherwise be let through.
    if (rule.fixed.contains(name))
        return QStringLiteral("%1... (a source may not set %2: it would send or use what is not its own)")
            .arg(what, name);
    if (isPlain(spec->value_type)) {
        // The bound itself is allowed: blocksize=4194304 passes and 4194305 is refused.
        if (name == QLatin1String("blocksize") && unsignedValue(value) > ElementPolicy::kMaxBlockBytes)
            return QStringLiteral("%1%2 (at most %3 bytes are read at once)")
                .arg(what)
                .arg(unsignedValue(value))
                .arg(ElementPolicy::kMaxBlockBytes);
        return {};
    }
    // Caps are judged by their content, so capsfilter can take them although its rule lists
    // nothing as settable.
    if (spec->value_type == GST_TYPE_CAPS)
        return oversizedCaps(gst_value_get_caps(value)).isEmpty()
            ? QString()
            : QStringLiteral("%1 %2").arg(factory, oversizedCaps(gst_value_get_caps(value)));
    // Text, structures and objects arrive here. They can name a file or an address, so they pass
    // only when the rule lists them.
    if (rule.settable.contains(name))
        return {};
    return QStringLiteral(
        "%1... (a description may give %2 only the properties by which it reads its source)")
        .arg(what, factory);
}

// Two null caps are the same and one null is a difference; gst_caps_is_equal is reached only with
// two real caps.
bool sameCaps(const GstCaps* a, const GstCaps* b) { return a == b || (a && b && gst_caps_is_equal(a, b)); }

// The properties the description set: those that differ from a new element of the same factory.
QString settingsRefusal(GstElement* element, const QString& factory, const ElementRules::Rule& rule)
{
    // A second element shows the values its own initialisation leaves behind, which need not match
    // the defaults declared in the param specs.
    GstElement* fresh = gst_element_factory_create(gst_element_get_factory(element), nullptr);
    if (!fresh)
        return QStringLiteral("%1 (it cannot be made a second time to check its properties)").arg(factory);
    // A new element starts with a floating reference. Sinking it makes the reference ours, so the
    // unref at the end releases the element.
    gst_object_ref_sink(fresh);
    guint count = 0;
    GParamSpec** specs = g_object_class_list_properties(G_OBJECT_GET_CLASS(element), &count);
    QString refused;
    for (guint i = 0; i < count && refused.isEmpty(); ++i) {
        GParamSpec* spec = specs[i];
        const bool readWrite = (spec->flags & G_PARAM_READABLE) && (spec->flags & G_PARAM_WRITABLE);
        const char* name = g_param_spec_get_name(spec);
        // The name and the parent differ between the two elements without being settings: the new
        // one has a generated name and sits in no bin.
        if (!readWrite || g_str_equal(name, "name") || g_str_equal(name, "parent"))
            continue;
        GValue now = G_VALUE_INIT;
        GValue initial = G_VALUE_INIT;
        g_value_init(&now, spec->value_type);
        g_value_init(&initial, spec->value_type);
        g_object_get_property(G_OBJECT(element), name, &now);
        g_object_get_property(G_OBJECT(fresh), name, &initial);
        // g_param_values_cmp compares boxed values by pointer, so equal caps held by two elements
        // would count as changed; sameCaps looks at the content.
        const bool changed = spec->value_type == GST_TYPE_CAPS
            ? !sameCaps(gst_value_get_caps(&now), gst_value_get_caps(&initial))
            : g_param_values_cmp(spec, &now, &initial) != 0;
        if (changed)
            refused = settingRefusal(factory, rule, spec, &now);
        g_value_unset(&now);
        g_value_unset(&initial);
    }
    // Only the array is ours to free; the specs in it belong to the class.
    g_free(static_cast<gpointer>(specs));
    gst_object_unref(fresh);
    return refused;
}

// multifilesrc names its files with one printf number conversion; any other conversion would be
// handed to printf with no argument.
const QRegularExpression& filePattern()
{
    // Accepts text and %% pairs around at most one %d with an optional zero and a width of up to
    // two digits. "img%05d.png" and "100%%" match; "a%s" and "%d-%d" do not.
    static const QRegularExpression pattern(QStringLiteral("^(?:[^%]|%%)*(?:%0?[0-9]{0,2}d(?:[^%]|%%)*)?$"));
    return pattern;
}

// Builds the path multifilesrc opens for an index: "img%05d.png" with index 7 has width 5 and fill
// '0', giving "img00007.png". With "%3d" the padding is spaces.
QString firstFileOf(const QString& pattern, int index)
{
    static const QRegularExpression number(QStringLiteral("%(0?)([0-9]{0,2})d"));
    QString path = pattern;
    const QRegularExpressionMatch match = number.match(path);
    if (match.hasMatch()) {
        // A plain %d captures no width, and toInt turns the empty text into 0, which means no
        // padding.
        const int width = match.captured(2).toInt();
        const QChar fill = match.captured(1).isEmpty() ? QLatin1Char(' ') : QLatin1Char('0');
        path.replace(
            match.capturedStart(), match.capturedLength(), QStringLiteral("%1").arg(index, width, 10, fill));
    }
    return path.replace(QStringLiteral("%%"), QStringLiteral("%"));
}

// A file that is anything but a regular file (a FIFO, a socket, a device such as /dev/zero)
// would hold the source's start or feed it without end.
QString locationRefusal(GstElement* element, const QString& factory)
{
    const QString location = stringProperty(element, "location");
    if (location.isEmpty())
        return {};
    QString path = location;
    if (factory == QLatin1String("multifilesrc")) {
        // The pattern has to match before it is expanded, because firstFileOf replaces a single
        // number and relies on there being no other conversion.
        if (!filePattern().match(location).hasMatch())
            return QStringLiteral(
                "multifilesrc location=%1 (a file pattern holds at most one number, %d or %05d)")
                .arg(location);
        // The index property tells which file the source begins with, so the checks below look at
        // a real path and not at the pattern.
        int index = 0;
        g_object_get(element, "index", &index, nullptr);
        path = firstFileOf(location, index);
    }
    // QFileInfo follows symbolic links, so a link is judged by its target. A relative path would
    // be resolved against the working directory, hence the need for absolute locations.
    const QFileInfo info(path);
    if (!info.exists())
        return {};
    if (!info.isFile())
        return QStringLiteral(
            "%1 location=%2 (not a regular file: a FIFO, socket, device or folder is never read)")
            .arg(factory, path);
    // Only multifilesrc needs this bound. filesrc reads in blocks, whose size settingRefusal
    // limits.
    if (factory == QLatin1String("multifilesrc") && info.size() > ElementPolicy::kMaxWholeFileBytes)
        return QStringLiteral("multifilesrc location=%1 (%2 bytes: it reads each file whole, at most %3)")
            .arg(path)
            .arg(info.size())
            .arg(ElementPolicy::kMaxWholeFileBytes);
    return {};
}

QString deviceRefusal(GstElement* element, const QString& factory)
{
    const QString device = stringProperty(element, "device");
    struct stat status { };
    // The order matters: st_mode holds something only after stat has succeeded. stat follows
    // links, so a link to a character device passes.
    if (device.isEmpty() || stat(device.toLocal8Bit().constData(), &status) != 0 || S_ISCHR(status.st_mode))
        return {};
    return QStringLiteral("%1 device=%2 (not a character device)").arg(factory, device);
}

// An element that listens is bound to the address the description gives, and never to every
// interface: loopback, localhost, or one interface's address.
QString listenRefusal(GstElement* element, const QString& factory, const QString& property)
{
    const QString address = stringProperty(element, property.toUtf8().constData());
    // localhost is a name and not a numeric address, so the parser below would return null for it.
    if (address == QLatin1String("localhost"))
        return {};
    GInetAddress* parsed = g_inet_address_new_from_string(address.toUtf8().constData());
    const bool any = !parsed || g_inet_address_get_is_any(parsed);
    if (parsed)
        g_object_unref(parsed);
    if (!any)
        return {};
    return QStringLiteral("%1 %2=%3 (a source that listens must be given the address of one interface, "
                          "127.0.0.1 or localhost; never every interface)")
        .arg(factory, property, address.isEmpty() ? QStringLiteral("\"\"") : address);
}

// Within a bin that builds its own internals (rtspsrc), what it adds is its own doing; the only
// thing sent out is what the protocol itself speaks, the receiver reports of udpsink.
QString internalRefusal(GstElement* element)
{
    const QString factory = factoryName(element);
    if (factory == QLatin1String("udpsink"))
        return {};
    // The class is compared part by part: "Sink/File" splits into Sink and File and is refused.
    // tee is named separately because its class has no Sink part.
    if (klassOf(element).split(QLatin1Char('/')).contains(QLatin1String("Sink"))
        || factory == QLatin1String("tee"))
        return QStringLiteral("%1 (%2)").arg(factory, klassOf(element));
    return {};
}

bool insideOwnInternals(GstElement* parent)
{
    // The climb starts at the parent itself and goes on to the top, so an element deep inside
    // rtspsrc, such as one in its rtpbin, is still recognised. A null parent gives false.
    return parent && findUpwards(GST_OBJECT(parent), [](GstObject* object) {
        if (!GST_IS_ELEMENT(object))
            return false;
        const ElementRules::Rule* rule
            = ElementRules::find(factoryName(GST_ELEMENT(object)), klassOf(GST_ELEMENT(object)));
        // A bin on the way up may have no rule at all; the climb then simply continues.
        return rule && rule->ownInternals;
    });
}

} // namespace

QString ElementPolicy::textRefusal(const QString& description)
{
    // The limit is in UTF-8 bytes, not characters. Both tests need only the text, so they can run
    // before any element is created.
    const QByteArray text = description.toUtf8();
    if (text.size() > kMaxDescriptionBytes)
        return QStringLiteral("the description is %1 bytes long (at most %2)")
            .arg(text.size())
            .arg(kMaxDescriptionBytes);
    // Each link joins two elements: 31 marks mean 32 elements and pass, 32 mean 33 and are
    // refused.
    if (text.count('!') >= kMaxElements)
        return QStringLiteral("the description links %1 elements (at most %2)")
            .arg(text.count('!') + 1)
            .arg(kMaxElements);
    return {};
}

QString ElementPolicy::refusal(GstElement* element)
{
    const QString factory = factoryName(element);
    const QString klass = klassOf(element);
    // The lookup comes first because every later check reads the rule.
    const ElementRules::Rule* rule = ElementRules::find(factory, klass);
    if (!rule)
        return QStringLiteral("%1 (%2: a source may only read, receive, depayload, parse, decode, demux, "
                              "convert, scale, crop, deinterlace, rate-adapt or queue video)")
            .arg(factory, klass);
    if (QString refused = settingsRefusal(element, factory, *rule); !refused.isEmpty())
        return refused;
    // Asked only of elements whose rule says they read a file; for others, such as rtspsrc,
    // location is no path on disk.
    if (rule->readsFile)
        if (QString refused = locationRefusal(element, factory); !refused.isEmpty())
            return refused;
    if (factory == QLatin1String("v4l2src"))
        if (QString refused = deviceRefusal(element, factory); !refused.isEmpty())
            return refused;
    // This returns whatever the check says, so a further check has to go above it.
    if (!rule->listensOn.isEmpty())
        return listenRefusal(element, factory, rule->listensOn);
    return {};
}

QString ElementPolicy::refusalWhenAdded(GstElement* parent, GstElement* element)
{
    // What rtspsrc builds for itself is judged by what must not appear there, since the list of
    // rules would turn away parts of its session.
    if (insideOwnInternals(parent))
        return internalRefusal(element);
    // Only the kind of element is judged here; the property, file and address checks of refusal
    // are not run.
    const QString factory = factoryName(element);
    if (ElementRules::find(factory, klassOf(element)))
        return {};
    return QStringLiteral("%1 (%2)").arg(factory, klassOf(element));
}

QString ElementPolicy::firstRefused(GstElement* description)
{
    // A bin lists its newest element first: backwards, the elements come in the description's order.
    std::vector<GstElement*> elements;
    // The vector takes no references, so the description must keep its elements for as long as
    // this runs.
    forEachElement(description, [&](GstElement* inside) {
        if (inside != description)
            elements.push_back(inside);
    });
    int queues = 0;
    for (auto element = elements.rbegin(); element != elements.rend(); ++element) {
        // Elements are judged before they are counted, so a forbidden element is reported ahead of
        // a bound that was passed.
        if (QString refused = refusal(*element); !refused.isEmpty())
            return refused;
        queues += isQueue(factoryName(*element)) ? 1 : 0;
    }
    // Nested bins count as elements along with their content: 32 pass and 33 are refused.
    if (elements.size() > static_cast<size_t>(kMaxElements))
        return QStringLiteral("%1 elements (at most %2)").arg(elements.size()).arg(kMaxElements);
    if (queues > kMaxQueues)
        return QStringLiteral("%1 queues (at most %2: each is a thread)").arg(queues).arg(kMaxQueues);
    return {};
}

void ElementPolicy::boundQueues(GstElement* element)
{
    forEachElement(element, [](GstElement* inside) {
        if (!isQueue(factoryName(inside)))
            return;
        guint bytes = 0;
        g_object_get(inside, "max-size-bytes", &bytes, nullptr);
        // Zero means no byte limit to a queue, so it is replaced as well. A limit of 10485760
        // stays, while 134217728 becomes 67108864. The cast matters because g_object_set takes
        // variable arguments and reads a guint here.
        if (bytes == 0 || bytes > kMaxQueueBytes)
            g_object_set(inside, "max-size-bytes", static_cast<guint>(kMaxQueueBytes), nullptr);
    });
}
