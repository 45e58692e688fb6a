// The application: the real components and dialogs wired into the main window.
#include "ConfiguredBoard.h"
#include "DeviceSetupTexts.h"
#include "FileWriter.h"
#include "ImageBuffer.h"
#include "InterfaceFont.h"
#include "MainWindowServicesBuilder.h"
#include "QtMessageBox.h"
#include "Sleeper.h"
#include "Stopwatch.h"
#include "StorageDriveSet.h"
#include "frmFileSave.h"
#include "frmMain.h"
#include "frmSelectVideoConfFile.h"

#include <QApplication>
#include <array>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    // The one option, answered before the application needs a display.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        const bool written = std::printf("lumosample %s\n", LUMO_VERSION) > 0 && std::fflush(stdout) == 0;
        return written ? 0 : 1;
    }
    QApplication app(argc, argv);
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
