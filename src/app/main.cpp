// The application: the real components and dialogs wired into the main window.
#include "ConfiguredBoard.h"
#include "DeviceSetupTexts.h"
#include "FileWriter.h"
#include "ImageBuffer.h"
#include "InterfaceFont.h"
#include "InterfaceLanguage.h"
#include "MainWindowServicesBuilder.h"
#include "QtMessageBox.h"
#include "QtTranslation.h"
#include "Sleeper.h"
#include "Stopwatch.h"
#include "StorageDriveSet.h"
#include "frmFileSave.h"
#include "frmMain.h"
#include "frmSelectVideoConfFile.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <array>
#include <cstdio>
#include <optional>

namespace {

// --help and --version, answered before anything needs a display: the exit status when one was
// given. Every other argument is left to Qt, which takes its own options (-platform, -display)
// and ignores the rest, so a single-dash word is one option and never a cluster of letters
// (-stylesheet holds no -h).
std::optional<int> answerWithoutDisplay(int& argc, char** argv)
{
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(QStringLiteral(
        "The operator's window on the KM3720 capture board; its interface is in Japanese. Qt's own "
        "options, such as -platform NAME and -display DISPLAY, are taken by the toolkit."));
    const QCommandLineOption help(
        { QStringLiteral("h"), QStringLiteral("help") }, QStringLiteral("Prints this help and exits."));
    const QCommandLineOption version(
        QStringLiteral("version"), QStringLiteral("Prints the version and exits."));
    parser.addOption(help);
    parser.addOption(version);
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    // Unknown options are Qt's or nobody's; they do not stop the application.
    parser.parse(arguments);
    if (!parser.isSet(help) && !parser.isSet(version))
        return std::nullopt;
    // No GUI: the help names the program as it was started.
    const QCoreApplication console(argc, argv);
    const QByteArray text = parser.isSet(help) ? parser.helpText().toLocal8Bit()
                                               : QByteArrayLiteral("lumosample " LUMO_VERSION "\n");
    const bool written = std::fwrite(text.constData(), 1, static_cast<size_t>(text.size()), stdout)
            == static_cast<size_t>(text.size())
        && std::fflush(stdout) == 0;
    return written ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (const std::optional<int> status = answerWithoutDisplay(argc, argv))
        return *status;
    QApplication app(argc, argv);
    // Before the first window, so that Qt's own buttons and menus are made in Japanese.
    const QtTranslation qtTexts(interfaceLanguage());
    const QString title = DeviceSetupTexts::applicationTitle();
    QApplication::setApplicationName(title);
    QApplication::setFont(interfaceFont(QApplication::font()));
    const ScreenMetrics metrics = ScreenMetrics::fromPrimaryScreen();

    ConfiguredBoard board;
    std::array<ImageBuffer, 4> images;
    FileWriter writer;
    Stopwatch stopwatch;
    QtMessageBox messageBox;
    ThreadSleeper sleeper;
    StorageDriveSet drives;
    frmSelectVideoConfFile chooser(drives, messageBox, title);
    chooser.setScreenMetrics(metrics);
    frmFileSave saveDialog(drives, messageBox, title);
    saveDialog.setScreenMetrics(metrics);

    const MainWindowServices services = MainWindowServicesBuilder(board, images, metrics)
                                            .imaging(writer, stopwatch)
                                            .operatorFacing(messageBox, sleeper, chooser, saveDialog)
                                            .health(board)
                                            .build();
    // Creating the window runs the startup; closing it, the last window, ends the application.
    frmMain window(services);
    return app.exec();
}
