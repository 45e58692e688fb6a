#pragma once

#include "CallLog.h"
#include "FakeCounter.h"
#include "FakeFileAccess.h"
#include "FakeImage.h"
#include "FakeSleeper.h"
#include "FakeVideo.h"
#include "GrabComponents.h"
#include "GrabEnvironment.h"
#include "GrabRun.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

// The recording fakes of every component lumograb drives, one call log, captured output and a
// configuration file that exists (its content is the fake board's business, so it stays empty).
struct GrabRig {
    CallLog log;
    FakeVideo video { log };
    FakeImage images[4] { FakeImage(0), FakeImage(1), FakeImage(2), FakeImage(3) };
    FakeFileAccess writer { log };
    FakeCounter counter { log };
    FakeSleeper sleeper { &log };
    QString reason;
    QTemporaryDir folder;
    QString outText;
    QString errText;
    // The system's clocks unless a test sets its own.
    GrabEnvironment environment = GrabEnvironment::system();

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
            sleeper, [this] { return reason; }, {} };
    }

    int run(const GrabOptions& o) { return run(o, video); }

    // The same with another device, for the fakes that fail in ways FakeVideo does not.
    int run(const GrabOptions& o, LumoVideo& device)
    {
        QTextStream out(&outText);
        QTextStream err(&errText);
        GrabComponents c = components();
        GrabComponents withDevice { device, c.images, c.writer, c.counter, c.sleeper, c.deviceReason, {} };
        return GrabRun(withDevice, out, err, environment).run(o);
    }

    QStringList outLines() const { return outText.split(QLatin1Char('\n'), Qt::SkipEmptyParts); }
    QStringList errLines() const { return errText.split(QLatin1Char('\n'), Qt::SkipEmptyParts); }
};
