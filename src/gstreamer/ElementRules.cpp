#include "ElementRules.h"

#include <map>
#include <mutex>

namespace {

using Rule = ElementRules::Rule;

std::map<QString, Rule> makeTable()
{
    const Rule plain;
    Rule file;
    file.settable = { QStringLiteral("location") };
    file.readsFile = true;
    std::map<QString, Rule> table;
    // Sources that read a device, a file or a stream.
    table.emplace(QStringLiteral("videotestsrc"), plain);
    table.emplace(QStringLiteral("filesrc"), file);
    table.emplace(QStringLiteral("multifilesrc"), file);
    Rule v4l2;
    v4l2.settable = { QStringLiteral("device"), QStringLiteral("extra-controls") };
    table.emplace(QStringLiteral("v4l2src"), v4l2);
    Rule rtsp;
    rtsp.settable = { QStringLiteral("location"), QStringLiteral("user-id"), QStringLiteral("user-pw"),
        QStringLiteral("proxy"), QStringLiteral("proxy-id"), QStringLiteral("proxy-pw") };
    // The back channel sends the application's media to the camera.
    rtsp.fixed = { QStringLiteral("backchannel") };
    rtsp.ownInternals = true;
    table.emplace(QStringLiteral("rtspsrc"), rtsp);
    Rule http;
    http.settable = { QStringLiteral("location"), QStringLiteral("user-agent"), QStringLiteral("user-id"),
        QStringLiteral("user-pw"), QStringLiteral("proxy"), QStringLiteral("proxy-id"),
        QStringLiteral("proxy-pw") };
    table.emplace(QStringLiteral("souphttpsrc"), http);
    Rule tcpClient;
    tcpClient.settable = { QStringLiteral("host") };
    table.emplace(QStringLiteral("tcpclientsrc"), tcpClient);
    Rule tcpServer;
    tcpServer.settable = { QStringLiteral("host") };
    tcpServer.listensOn = QStringLiteral("host");
    table.emplace(QStringLiteral("tcpserversrc"), tcpServer);
    Rule udp;
    udp.settable = { QStringLiteral("address"), QStringLiteral("multicast-group"), QStringLiteral("uri"),
        QStringLiteral("multicast-iface") };
    udp.listensOn = QStringLiteral("address");
    table.emplace(QStringLiteral("udpsrc"), udp);
    Rule camera;
    camera.settable = { QStringLiteral("camera-name") };
    table.emplace(QStringLiteral("aravissrc"), camera);
    table.emplace(QStringLiteral("libcamerasrc"), camera);
    table.emplace(QStringLiteral("decklinkvideosrc"), plain);
    // A source that never gives data unless the program feeds it; harmless, and a test's silent source.
    table.emplace(QStringLiteral("appsrc"), plain);
    // Demuxers, parsers and decoders that the class rule does not name, and the decoding bins.
    // A plain bin only holds what the description puts in it, which is checked element by element.
    table.emplace(QStringLiteral("bin"), plain);
    for (const char* name : { "decodebin", "decodebin3", "parsebin", "typefind", "multiqueue",
             "rawvideoparse", "videoparse", "multipartdemux", "rtpjitterbuffer" })
        table.emplace(QString::fromLatin1(name), plain);
    // Converting, scaling, cropping, deinterlacing, rate adapting and queueing.
    for (const char* name : { "capsfilter", "queue", "videoconvert", "videoscale", "videocrop",
             "aspectratiocrop", "videoflip", "videorate", "deinterlace", "imagefreeze", "bayer2rgb" })
        table.emplace(QString::fromLatin1(name), plain);
    return table;
}

struct Table {
    std::mutex mutex;
    // A map, so that a rule found stays where it is when the program admits one of its own.
    std::map<QString, Rule> rules = makeTable();
};

Table& table()
{
    static Table instance;
    return instance;
}

// Decoders, demuxers, parsers and depayloaders are known by their class: there are many (every
// codec, software and hardware), none writes or sends, and none takes text beyond its defaults.
bool decodesByClass(const QString& klass)
{
    const QStringList parts = klass.split(QLatin1Char('/'));
    static const QStringList reads = { QStringLiteral("Decoder"), QStringLiteral("Demuxer"),
        QStringLiteral("Parser"), QStringLiteral("Depayloader") };
    static const QStringList never
        = { QStringLiteral("Sink"), QStringLiteral("Encoder"), QStringLiteral("Muxer"),
              QStringLiteral("Payloader"), QStringLiteral("Formatter"), QStringLiteral("Source") };
    bool decodes = false;
    for (const QString& part : parts) {
        if (never.contains(part))
            return false;
        decodes = decodes || reads.contains(part);
    }
    return decodes;
}

} // namespace

const ElementRules::Rule* ElementRules::find(const QString& factory, const QString& klass)
{
    Table& t = table();
    std::lock_guard lock(t.mutex);
    if (auto found = t.rules.find(factory); found != t.rules.end())
        return &found->second;
    static const Rule decoder;
    return decodesByClass(klass) ? &decoder : nullptr;
}

void ElementRules::admitOwn(const QString& factory, const Rule& rule)
{
    Table& t = table();
    std::lock_guard lock(t.mutex);
    t.rules.insert_or_assign(factory, rule);
}

QStringList ElementRules::named()
{
    Table& t = table();
    std::lock_guard lock(t.mutex);
    QStringList names;
    for (const auto& [name, rule] : t.rules)
        names << name;
    return names;
}
