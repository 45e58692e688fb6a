/*
 * Gives capture tests one object holding the state, the controls and the fake devices. A test sets
 * the state and the fakes, hands controls() and components() to the class it tests, then compares
 * the log with the expected calls. Because the fakes share that log, one comparison covers the
 * order of calls across devices.
 */
#pragma once

#include "CallLog.h"
#include "CaptureComponents.h"
#include "CaptureControls.h"
#include "DropDownList.h"
#include "FakeCounter.h"
#include "FakeDisplay.h"
#include "FakeImage.h"
#include "FakeVideo.h"
#include "MainState.h"
#include "RecordingMessageBox.h"
#include "ScrollSlider.h"
#include "Timer.h"

#include <QLineEdit>
#include <QPushButton>

#include <array>
#include <memory>

// The grab and capture-setting handlers' world: recording fakes of the components, all logging
// into one call log, and the real controls with the main window's design values.
struct CaptureRig {
    // Must stay the first member: the ones below are constructed with it, and members are built in
    // declaration order.
    CallLog log;
    FakeVideo video { log };
    FakeCounter counter { log };
    RecordingMessageBox messageBox { &log };
    std::array<std::unique_ptr<FakeImage>, 4> images;
    std::array<std::unique_ptr<FakeDisplay>, 4> displays;
    MainState state;

    QPushButton cmdGrab { QStringLiteral("Grab") };
    QPushButton cmdFreerun { QStringLiteral("Freerun") };
    QLineEdit txtGrabTime { QStringLiteral("0ms") };
    Timer Timer1;
    DropDownList cboChannel;
    DropDownList cboTrigger;
    DropDownList cboImageType;
    ScrollSlider sldBinLevel;
    QLineEdit txtBinLevel { QStringLiteral("128") };
    ScrollSlider sldExposure;
    QLineEdit txtExposure { QStringLiteral("5") };
    ScrollSlider sldOffset;
    QLineEdit txtOffset { QStringLiteral("0") };

    CaptureRig()
    {
        for (int i = 0; i < 4; ++i) {
            images[i] = std::make_unique<FakeImage>(i);
            displays[i] = std::make_unique<FakeDisplay>(i, log);
        }
        // The starting values 128, 5 and 0 match the texts the edit boxes are created with.
        sldBinLevel.setRange(0, 255);
        sldBinLevel.Value(128);
        sldExposure.setRange(1, 250);
        sldExposure.Value(5);
        sldOffset.setRange(-512, 511);
        sldOffset.Value(0);
    }

    CaptureControls controls()
    {
        // The pointers are matched by position and point into this rig, so it must outlive
        // whatever receives them.
        return { &cmdGrab, &cmdFreerun, &txtGrabTime, &Timer1, &cboChannel, &cboTrigger, &cboImageType,
            &sldBinLevel, &txtBinLevel, &sldExposure, &txtExposure, &sldOffset, &txtOffset };
    }

    CaptureComponents components()
    {
        CaptureComponents bundle;
        bundle.video = &video;
        bundle.counter = &counter;
        for (size_t i = 0; i < 4; ++i) {
            // The rig keeps ownership; the bundle gets bare pointers.
            bundle.images[i] = images[i].get();
            bundle.displays[i] = displays[i].get();
        }
        return bundle;
    }

    // The four "LumoDisplayEx(i).ShowImage(LumoImage(i))" entries, in index order.
    static QStringList allDisplaysShown()
    {
        QStringList calls;
        // arg fills both %1 marks, so i = 2 gives LumoDisplayEx(2).ShowImage(LumoImage(2)).
        for (int i = 0; i < 4; ++i)
            calls.append(QStringLiteral("LumoDisplayEx(%1).ShowImage(LumoImage(%1))").arg(i));
        return calls;
    }
};
