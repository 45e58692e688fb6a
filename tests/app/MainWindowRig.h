#pragma once

#include "CallLog.h"
#include "FakeCounter.h"
#include "FakeDisplay.h"
#include "FakeFileAccess.h"
#include "FakeImage.h"
#include "FakeSleeper.h"
#include "FakeVideo.h"
#include "MainWindowServicesBuilder.h"
#include "RecordingMessageBox.h"
#include "RecordingSaveDialog.h"
#include "ScriptedChooser.h"
#include "frmMain.h"

#include <array>
#include <functional>
#include <memory>

// A device that can also report what the window looks like at the moment it is closed.
class ObservedVideo : public FakeVideo {
public:
    using FakeVideo::FakeVideo;
    std::function<void()> onClose;
    void Close() override
    {
        FakeVideo::Close();
        if (onClose)
            onClose();
    }
};

// The real main window with recording fakes injected, all logging into one call log. Set the
// fakes up, then start(): creating the window runs the startup.
struct MainWindowRig {
    static inline const QString kConfPath = QStringLiteral("/conf/board4.ini");

    CallLog log;
    ObservedVideo video { log };
    std::array<FakeImage, 4> images { FakeImage(0), FakeImage(1), FakeImage(2), FakeImage(3) };
    std::array<FakeDisplay*, 4> displays {};
    FakeFileAccess fileAccess { log };
    FakeCounter counter { log };
    RecordingMessageBox messageBox { &log };
    FakeSleeper sleeper { &log };
    ScriptedChooser chooser { log };
    RecordingSaveDialog saveDialog { log }; // cancelled unless a test gives an answer
    ScreenMetrics metrics;
    std::unique_ptr<frmMain> window;

    MainWindowServices services()
    {
        return MainWindowServicesBuilder(video, images, metrics)
            .imaging(fileAccess, counter)
            .operatorFacing(messageBox, sleeper, chooser, saveDialog)
            .displays([this](int index, QWidget* parent) {
                auto* display = new FakeDisplay(index, log, metrics, parent);
                displays[static_cast<size_t>(index)] = display;
                return display;
            })
            .build();
    }

    frmMain& start()
    {
        window = std::make_unique<frmMain>(services());
        return *window;
    }

    // Startup with a chooser that confirms kConfPath.
    frmMain& startReady()
    {
        chooser.answers.append(kConfPath);
        return start();
    }

    MainState& state() { return window->state(); }
    const MainWindowControls& controls() const { return window->controls(); }

    static QStringList allDisplays(const QString& call)
    {
        QStringList calls;
        for (int i = 0; i < 4; ++i)
            calls.append(
                QStringLiteral("LumoDisplayEx(%1).").arg(i) + (call.contains(u"%1") ? call.arg(i) : call));
        return calls;
    }
    static QStringList resets() { return allDisplays(QStringLiteral("Reset")); }
    static QStringList showImages() { return allDisplays(QStringLiteral("ShowImage(LumoImage(%1))")); }
};
