#pragma once

#include "CallLog.h"
#include "FakeCounter.h"
#include "FakeFileAccess.h"
#include "FakeImage.h"
#include "FakeVideo.h"
#include "GrabComponents.h"
#include "GrabEnvironment.h"
#include "GrabRun.h"
#include "RunClock.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

// The recording fakes of every component lumograb drives, one call log, captured output and a
// configuration file that exists (its content is the fake board's business, so it stays empty).
// The run's clock is the rig's own: sleeps and grabs move it on, nothing waits for real.
struct GrabRig {
    CallLog log;
    RunClock clock { log };
    ClockedVideo video { log, clock };
    FakeImage images[4] { FakeImage(0), FakeImage(1), FakeImage(2), FakeImage(3) };
    FakeFileAccess writer { log };
    FakeCounter counter { log };
    QString reason;
    // What the run is told of each channel's source and health; none unless a test gives them.
    std::function<QString(int32_t)> channelSource;
    std::function<ChannelHealth(int32_t)> channelHealth;
    QTemporaryDir folder;
    QString outText;
    QString errText;
    // The stop signal the run sees (0 none), asked before every grab or set and during waits.
    std::function<int()> stopSignal = [] { return 0; };
    // The wall clock runs with the rig's clock, from 2026-12-24.
    GrabEnvironment environment { [this] { return clock.nowUs; },
        [this] { return clock.nowUs + 1798000000000000; }, [this] { return stopSignal(); }, false };

    GrabRig() { QFile(configPath()).open(QIODevice::WriteOnly); }

    QString configPath() const { return folder.filePath(QStringLiteral("board.ini")); }
    QString savePath(const char* name = "a.bmp") const { return folder.filePath(QString::fromLatin1(name)); }

    GrabOptions options() const
    {
        GrabOptions o;
        o.configPath = configPath();
        return o;
    }

    GrabComponents components()
    {
        return GrabComponents { video, { &images[0], &images[1], &images[2], &images[3] }, writer, counter,
            clock, [this] { return reason; }, channelSource, channelHealth };
    }

    int run(const GrabOptions& o) { return run(o, video); }

    // The same with another device, for the fakes that fail in ways FakeVideo does not.
    int run(const GrabOptions& o, LumoVideo& device)
    {
        QTextStream out(&outText);
        QTextStream err(&errText);
        GrabComponents c = components();
        GrabComponents withDevice { device, c.images, c.writer, c.counter, c.sleeper, c.deviceReason,
            c.channelSource, c.channelHealth };
        return GrabRun(withDevice, out, err, environment).run(o);
    }

    QStringList outLines() const { return outText.split(QLatin1Char('\n'), Qt::SkipEmptyParts); }
    QStringList errLines() const { return errText.split(QLatin1Char('\n'), Qt::SkipEmptyParts); }
};
