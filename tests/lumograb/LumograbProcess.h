#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

class QTemporaryDir;

// The real lumograb as a process, for the tests of main()'s wiring, its signals and its files.
struct Finished {
    int status = -1;
    QString out;
    QString err;
};

// A board that grabs fast: 32 x 24, a frame every 2 ms.
inline const QByteArray kFastBoard = "[board]\ntype=6\nwidth=32\nheight=24\n[timing]\nframe_period_us=2000\n";

// Writes the configuration into folder as board.ini; its path.
QString writeConfig(const QTemporaryDir& folder, const QByteArray& ini);

// What the program is started with: under AddressSanitizer allocation stacks are walked in full, as
// the GStreamer test executables do (tests/gstreamer), so that GLib's by-design leaks of a
// GStreamer board are told from ours by tests/lsan.supp.
QProcessEnvironment lumograbEnvironment();

// Runs the real lumograb on a configuration written into folder; standard output goes to outFile
// when one is given.
Finished runLumograb(const QTemporaryDir& folder, const QByteArray& ini, QStringList arguments,
    const QString& outFile = QString());

// The lines of a sidecar, each parsed on its own: a line cut short or two run together fail the
// test that reads them.
QList<QJsonObject> sidecarLines(const QString& path);
