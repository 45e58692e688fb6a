#include "PaintCount.h"
#include "SimulatedWindowParts.h"
#include "frmMain.h"

#include <QCoreApplication>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The grab time is written on every grab. Catches a box that lets the window beneath it be
// painted again for each new time (its frame's corners are not opaque), and a box made opaque
// with a colour that changes how it looks: its corners show the window's own background.
TEST(GrabTimeBox, ANewTimeRepaintsTheBoxAloneAndItsCornersShowTheWindow)
{
    SimulatedWindowParts parts;
    parts.chooser.answers.append(
        qEnvironmentVariable("LUMO_SOURCE_DIR") + QStringLiteral("/samples/four-channel.ini"));
    frmMain window(parts.services());
    ASSERT_TRUE(window.state().blnVideoOpen);
    QLineEdit& box = *window.controls().txtGrabTime;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::processEvents();

    PaintCount beneath;
    PaintCount own;
    window.installEventFilter(&beneath);
    box.installEventFilter(&own);
    // Whatever the showing left to paint is painted first.
    QCoreApplication::processEvents();
    beneath.paints = 0;
    own.paints = 0;
    // As a grab writes it (a click on Grab would also repaint the button and what is beneath it).
    box.setText(QStringLiteral("12.34ms"));
    QCoreApplication::processEvents();
    EXPECT_GE(own.paints, 1);
    EXPECT_EQ(beneath.paints, 0);

    const QImage shown = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QPoint corner = box.geometry().topLeft();
    EXPECT_EQ(shown.pixelColor(corner), window.palette().color(QPalette::Window));
}

} // namespace
