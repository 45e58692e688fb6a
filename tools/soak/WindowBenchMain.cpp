// The real main window in Freerun at its own 50 ms timer, as the operator runs it, with the board
// the configuration file chooses (simulated, cameras, GStreamer) and the health lines on: runs a
// fixed number of ticks after a warm-up and prints what the whole process spent on them (user and
// system time of every thread, from getrusage), per tick and as a share of one core, beside the
// wall time per tick. The platform is QT_QPA_PLATFORM's (offscreen when unset; xcb under Xvfb).
// With --idle it runs no window, only a timer of the same interval whose ticks do nothing: what
// waking up for a tick costs this machine's Qt program before the tick does anything.
// Exits 1 when the board does not open, a message interrupts the run or Freerun stops.
#include "ConfiguredBoard.h"
#include "DropDownList.h"
#include "FileWriter.h"
#include "ImageBuffer.h"
#include "MainWindowServicesBuilder.h"
#include "RecordingSaveDialog.h"
#include "ScriptedChooser.h"
#include "Sleeper.h"
#include "SoakMessageBox.h"
#include "Stopwatch.h"
#include "Timer.h"
#include "frmMain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>
#include <array>
#include <cstdio>
#include <map>
#include <sys/resource.h>

namespace {

constexpr int64_t kWarmUpTicks = 20;
// The interval of the window's Freerun timer.
constexpr int kFreerunMs = 50;

void usage()
{
    std::fprintf(stderr,
        "usage: lumowindowbench TICKS (--ini FILE [--channel POSITION] | --idle) [--interval MS]\n"
        "                       [--paints]\n"
        "  TICKS ticks of Freerun at the window's 50 ms timer after %lld of warm-up; POSITION in the\n"
        "  channel list (0 CH0, 4 the pair CH0-1 on a four-channel board); --interval ticks every MS\n"
        "  milliseconds instead (1: nearly back to back, the caches still warm from the last tick);\n"
        "  --idle ticks a timer that does nothing, without a window; --paints also prints how often\n"
        "  each widget was painted per tick\n",
        static_cast<long long>(kWarmUpTicks));
}

// User and system time of every thread of the process, in seconds.
double processSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Counts the paint events each widget gets, by its name or else its class.
class PaintCounter : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (counting && event->type() == QEvent::Paint) {
            const QString name = watched->objectName();
            ++counts[name.isEmpty() ? QString::fromLatin1(watched->metaObject()->className()) : name];
        }
        return false;
    }
    bool counting = false;
    std::map<QString, int64_t> counts;
};

void printFigures(int64_t measured, double cpu, double seconds)
{
    std::printf("platform %s ticks %lld wall_ms_per_tick %.3f cpu_ms_per_tick %.3f cpu_share %.2f%%\n",
        qPrintable(QGuiApplication::platformName()), static_cast<long long>(measured),
        1000.0 * seconds / static_cast<double>(measured), 1000.0 * cpu / static_cast<double>(measured),
        seconds > 0 ? 100.0 * cpu / seconds : 0.0);
}

// Ticks of a timer that does nothing, counted as the window's are.
int idleTicks(int64_t ticks, int interval)
{
    QTimer timer;
    int64_t seen = 0;
    double cpuAtStart = 0.0;
    QElapsedTimer wall;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (++seen == kWarmUpTicks) {
            cpuAtStart = processSeconds();
            wall.start();
        } else if (seen == kWarmUpTicks + ticks) {
            QApplication::quit();
        }
    });
    timer.start(interval);
    QApplication::exec();
    printFigures(ticks, processSeconds() - cpuAtStart, static_cast<double>(wall.nsecsElapsed()) / 1e9);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv(
        "QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments().mid(1);
    int64_t ticks = 0;
    QString ini;
    int channelPosition = 0;
    bool paints = false;
    bool idle = false;
    int interval = 0;
    for (qsizetype i = 0; i < args.size(); ++i) {
        bool ok = true;
        if (args[i] == QStringLiteral("--paints"))
            paints = true;
        else if (args[i] == QStringLiteral("--idle"))
            idle = true;
        else if (args[i] == QStringLiteral("--ini") && i + 1 < args.size())
            ini = args[++i];
        else if (args[i] == QStringLiteral("--channel") && i + 1 < args.size())
            channelPosition = args[++i].toInt();
        else if (args[i] == QStringLiteral("--interval") && i + 1 < args.size()) {
            if ((interval = args[++i].toInt(&ok)), !ok || interval <= 0)
                return usage(), 2;
        } else if ((ticks = args[i].toLongLong(&ok)), !ok || ticks <= 0)
            return usage(), 2;
    }
    if (idle)
        return ini.isEmpty() && ticks > 0 ? idleTicks(ticks, interval > 0 ? interval : kFreerunMs)
                                          : (usage(), 2);
    if (ini.isEmpty() || ticks <= 0)
        return usage(), 2;

    ConfiguredBoard board;
    std::array<ImageBuffer, 4> images;
    FileWriter writer;
    Stopwatch stopwatch;
    SoakMessageBox messages;
    ThreadSleeper sleeper;
    ScriptedChooser chooser;
    chooser.answers.append(ini);
    RecordingSaveDialog saveDialog;
    frmMain window(MainWindowServicesBuilder(board, images, ScreenMetrics::fromPrimaryScreen())
                       .imaging(writer, stopwatch)
                       .operatorFacing(messages, sleeper, chooser, saveDialog)
                       .health(board)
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

    PaintCounter painted;
    if (paints)
        app.installEventFilter(&painted);
    Timer* timer = window.controls().Timer1;
    int64_t seen = 0;
    double cpuAtStart = 0.0;
    QElapsedTimer wall;
    // Counted after the window's own handler of each tick, which was connected first.
    QObject::connect(timer, &Timer::Tick, &app, [&] {
        ++seen;
        if (seen == kWarmUpTicks) {
            painted.counting = true;
            cpuAtStart = processSeconds();
            wall.start();
        } else if (seen == kWarmUpTicks + ticks) {
            QApplication::quit();
        }
    });
    window.controls().cmdFreerun->click();
    if (interval > 0)
        timer->Interval(interval);
    if (!timer->isTicking()) {
        std::fprintf(stderr, "Freerun did not start\n");
        return 1;
    }
    // A stopped Freerun (a grab error's message) would leave the loop waiting for ticks.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, &app, [&] {
        if (!timer->isTicking())
            QApplication::quit();
    });
    watch.start(1000);
    QApplication::exec();
    const double cpu = processSeconds() - cpuAtStart;
    const double seconds = wall.isValid() ? static_cast<double>(wall.nsecsElapsed()) / 1e9 : 0.0;
    const int64_t measured = seen - kWarmUpTicks;
    window.controls().cmdFreerun->click();
    window.close();
    if (measured < ticks || messages.count() > 0) {
        std::fprintf(stderr, "Freerun stopped after %lld ticks\n", static_cast<long long>(seen));
        return 1;
    }
    printFigures(measured, cpu, seconds);
    for (const auto& [name, count] : painted.counts)
        std::printf("painted %s %.2f per tick\n", qPrintable(name),
            static_cast<double>(count) / static_cast<double>(measured));
    return 0;
}
