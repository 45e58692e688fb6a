#include "GrabExitStatus.h"
#include "LumograbProcess.h"
#include "RtspTestServer.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// The sidecar's lines so far, the last one left out while it may still be being written.
QList<QJsonObject> wholeLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray content = file.readAll();
    content.truncate(content.lastIndexOf('\n') + 1);
    QList<QJsonObject> lines;
    for (const QByteArray& line : content.split('\n'))
        if (!line.isEmpty())
            lines.append(QJsonDocument::fromJson(line).object());
    return lines;
}

// Waits until the newest whole line's error code is good (or not), at most within.
bool waitForLine(const QString& sidecar, bool good, std::chrono::seconds within, const QProcess& process)
{
    const auto end = Clock::now() + within;
    while (Clock::now() < end && process.state() == QProcess::Running) {
        const QList<QJsonObject> lines = wholeLines(sidecar);
        if (!lines.isEmpty() && (lines.last()["error_code"].toInt() == 0) == good)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

} // namespace

// A rig's night on an RTSP encoder that reboots three times: the real lumograb records a
// --keep-going series from the loopback server while it is switched off and on again. Each loss
// gets its failed lines (code, reason naming the channel, the channel's state), the series goes
// on by itself after each return, numbering stays whole, and a stop ends it with every line
// whole and the failed sets told. Catches a series that stops at a loss, a source that needs a
// restart of the program, and a line cut or lost across the losses.
TEST(LumograbRtsp, KeepGoingAcrossThreeServerLosses)
{
    RtspTestServer server;
    ASSERT_TRUE(server.start());
    const int port = server.port();
    QTemporaryDir folder;
    const QByteArray ini
        = "[board]\nbackend=gstreamer\nwidth=64\nheight=48\n[sources]\nchannel0=rtspsrc location="
        + server.url().toUtf8()
        + " latency=0 protocols=tcp ! "
          "decodebin\n[timing]\ngrab_margin_us=500000\nstart_timeout_us=10000000\n";
    const QString sidecar = folder.filePath(QStringLiteral("s.jsonl"));
    QProcess process;
    process.setProcessEnvironment(lumograbEnvironment());
    process.start(QStringLiteral(LUMOGRAB_EXECUTABLE),
        { writeConfig(folder, ini), QStringLiteral("--for"), QStringLiteral("120"), QStringLiteral("--every"),
            QStringLiteral("50"), QStringLiteral("--keep-going"), QStringLiteral("--save"),
            folder.filePath(QStringLiteral("s.pgm")) });
    ASSERT_TRUE(process.waitForStarted());
    for (int loss = 0; loss < 3; ++loss) {
        SCOPED_TRACE(loss);
        ASSERT_TRUE(waitForLine(sidecar, true, std::chrono::seconds(20), process))
            << process.readAllStandardError().toStdString();
        server.stop();
        ASSERT_TRUE(waitForLine(sidecar, false, std::chrono::seconds(20), process));
        ASSERT_TRUE(server.start(port));
    }
    ASSERT_TRUE(waitForLine(sidecar, true, std::chrono::seconds(20), process));
    ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
    ASSERT_TRUE(process.waitForFinished(10000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), GrabExitStatus::Terminated);
    const QString err = QString::fromUtf8(process.readAllStandardError());
    EXPECT_TRUE(err.contains(QLatin1String("before that "))) << err.toStdString();

    const QList<QJsonObject> lines = sidecarLines(sidecar);
    ASSERT_GT(lines.size(), 6);
    int losses = 0;
    bool failing = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lines[i]["set"].toInt(), i + 1);
        const int code = lines[i]["error_code"].toInt();
        const QJsonObject channel = lines[i]["channels"].toArray()[0].toObject();
        if (code != 0) {
            // 230 or 232 while frames already sent drain, then 236 while it is opened again.
            EXPECT_TRUE(code == 230 || code == 232 || code == 236) << code;
            EXPECT_TRUE(lines[i]["reason"].toString().contains(QLatin1String("channel 0")))
                << lines[i]["reason"].toString().toStdString();
            EXPECT_TRUE(lines[i]["files"].toArray().isEmpty());
            if (code == 236) {
                EXPECT_EQ(channel["state"].toString(), QStringLiteral("reopening"));
            }
        } else {
            EXPECT_EQ(lines[i]["files"].toArray().size(), 4);
        }
        EXPECT_TRUE(channel["source"].toString().startsWith(QLatin1String("rtspsrc location=")));
        losses += code != 0 && !failing ? 1 : 0;
        failing = code != 0;
    }
    EXPECT_EQ(losses, 3);
    EXPECT_EQ(lines.last()["error_code"].toInt(), 0);
}
