// lumograb: opens the board the configuration file names, grabs and saves without a window.
#include "ComponentError.h"
#include "ConfiguredBoard.h"
#include "FileWriter.h"
#include "GrabComponents.h"
#include "GrabEnvironment.h"
#include "GrabExitStatus.h"
#include "GrabProgram.h"
#include "ImageBuffer.h"
#include "ReservedOutput.h"
#include "Sleeper.h"
#include "StopSignals.h"
#include "Stopwatch.h"

#include <QCoreApplication>
#include <QTextStream>
#include <array>
#include <cstdio>
#include <unistd.h>

namespace {

int grabWithRealComponents(const QStringList& arguments)
{
    const ReservedOutput reserved;
    QTextStream out(reserved.stream());
    QTextStream err(stderr);
    ConfiguredBoard board;
    // The board's reasons join our failure line instead of adding lines of their own.
    QString latestReason;
    board.setReasonSink([&latestReason](const QString& reason) { latestReason = reason; });
    std::array<ImageBuffer, 4> images;
    FileWriter writer;
    Stopwatch stopwatch;
    ThreadSleeper sleeper;
    const GrabComponents components { board, { &images[0], &images[1], &images[2], &images[3] }, writer,
        stopwatch, sleeper, [&latestReason] { return latestReason; },
        [&board](int32_t channel) { return board.channelSource(channel); },
        [&board](int32_t channel) { return board.channelHealth(channel); } };
    GrabEnvironment environment = GrabEnvironment::system();
    environment.stopSignal = [] { return StopSignals::received(); };
    environment.outputIsTerminal = isatty(reserved.descriptor()) == 1;
    // The disk writes a set while the board grabs the next.
    environment.setWriting = SetWriting::Mode::Overlapped;
    StopSignals::install();
    return runGrabProgram(arguments, components, out, err, environment);
}

} // namespace

int main(int argc, char** argv)
{
    // Nothing may escape as a crash: whatever the run did not foresee still gets one line.
    try {
        QCoreApplication app(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("lumograb"));
        return grabWithRealComponents(QCoreApplication::arguments());
    } catch (const ComponentError& error) {
        std::fprintf(stderr, "lumograb: %s (error %d)\n", qPrintable(error.description()), error.number());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "lumograb: internal error: %s\n", error.what());
    } catch (...) {
        std::fprintf(stderr, "lumograb: internal error\n");
    }
    return GrabExitStatus::InternalError;
}
