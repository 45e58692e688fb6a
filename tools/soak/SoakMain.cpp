// Continuous grabbing for a given number of ticks on the real main window, offscreen, with the
// simulated four-channel board at a frame period of 0: prints the ticks per second achieved and
// the resident memory after warm-up and at the end. Exits 1 when memory grew by more than the
// allowed amount or a message interrupted the run.
#include "DropDownList.h"
#include "FileWriter.h"
#include "ImageBuffer.h"
#include "MainWindowServicesBuilder.h"
#include "RecordingSaveDialog.h"
#include "ResidentMemory.h"
#include "ScriptedChooser.h"
#include "SimulatedBoard.h"
#include "Sleeper.h"
#include "SoakMessageBox.h"
#include "Stopwatch.h"
#include "Timer.h"
#include "frmMain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <array>
#include <cstdio>

namespace {

constexpr int64_t kAllowedGrowthBytes = 1024 * 1024;

void usage()
{
    std::fprintf(stderr,
        "usage: lumosoak [TICKS] [--ini FILE] [--channel POSITION]\n"
        "  default: 100000 ticks, a 640 x 480 four-channel board, channel list position 0 (CH0);\n"
        "  position 4 grabs the pair CH0-1\n");
}

QString writeDefaultIni(const QTemporaryDir& dir)
{
    const QString path = dir.filePath(QStringLiteral("soak.ini"));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write("[board]\ntype=6\npair_factor=1\nwidth=640\nheight=480\n[timing]\nframe_period_us=0\n");
    return path;
}

double mebibytes(int64_t bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); }

} // namespace

int main(int argc, char** argv)
{
    qputenv(
        "QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments().mid(1);
    int64_t ticks = 100000;
    QString ini;
    int channelPosition = 0;
    for (qsizetype i = 0; i < args.size(); ++i) {
        bool ok = true;
        if (args[i] == QStringLiteral("--ini") && i + 1 < args.size())
            ini = args[++i];
        else if (args[i] == QStringLiteral("--channel") && i + 1 < args.size())
            channelPosition = args[++i].toInt();
        else if ((ticks = args[i].toLongLong(&ok)), !ok || ticks <= 0)
            return usage(), 2;
    }
    QTemporaryDir dir;
    if (ini.isEmpty())
        ini = writeDefaultIni(dir);

    SimulatedBoard board;
    std::array<ImageBuffer, 4> images;
    FileWriter writer;
    Stopwatch stopwatch;
    SoakMessageBox messages;
    ThreadSleeper sleeper;
    // The operator confirms one file, and nobody saves during a soak.
    ScriptedChooser chooser;
    chooser.answers.append(ini);
    RecordingSaveDialog saveDialog;

    frmMain window(MainWindowServicesBuilder(board, images)
                       .imaging(writer, stopwatch)
                       .operatorFacing(messages, sleeper, chooser, saveDialog)
                       .build());
    if (!window.state().blnVideoOpen) {
        std::fprintf(stderr, "the board did not start with %s\n", qPrintable(ini));
        return 1;
    }
    DropDownList* channels = window.controls().cboChannel;
    if (channelPosition < 0 || channelPosition >= channels->ListCount()) {
        std::fprintf(stderr, "the channel list has no position %d\n", channelPosition);
        return 2;
    }
    channels->setCurrentIndex(channelPosition);
    window.controls().cmdFreerun->click();
    Timer* timer = window.controls().Timer1;

    // Ticks are delivered directly, as fast as they are handled; the events they cause (paints
    // of the displays) are processed after each, as the event loop would.
    const int64_t warmUp = std::min<int64_t>(1000, ticks / 10);
    int64_t warmResident = 0;
    QElapsedTimer clock;
    int64_t done = 0;
    for (; done < ticks && timer->isTicking(); ++done) {
        if (done == warmUp) {
            warmResident = residentBytes();
            clock.start();
        }
        Q_EMIT timer->Tick();
        QApplication::processEvents();
    }
    const double seconds = clock.isValid() ? static_cast<double>(clock.nsecsElapsed()) / 1e9 : 0.0;
    const int64_t endResident = residentBytes();
    const int64_t measured = done - warmUp;
    std::printf("ticks: %lld (warm-up %lld)\n", static_cast<long long>(done), static_cast<long long>(warmUp));
    std::printf("ticks per second: %.1f\n", seconds > 0 ? static_cast<double>(measured) / seconds : 0.0);
    std::printf("resident after warm-up: %.2f MiB\n", mebibytes(warmResident));
    std::printf("resident at the end: %.2f MiB\n", mebibytes(endResident));
    std::printf("growth: %.3f MiB (allowed %.0f MiB)\n", mebibytes(endResident - warmResident),
        mebibytes(kAllowedGrowthBytes));
    window.close();
    if (done < ticks || messages.count() > 0) {
        std::fprintf(stderr, "freerun stopped after %lld ticks\n", static_cast<long long>(done));
        return 1;
    }
    return endResident - warmResident > kAllowedGrowthBytes ? 1 : 0;
}
