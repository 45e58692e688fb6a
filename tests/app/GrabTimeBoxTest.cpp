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

namespace {

// Catches a grab time drawn differently from the plain box's: the box skips the text shaping a new
// time would cost, and every text a grab writes comes out pixel for pixel as with shaping.
TEST(GrabTimeBox, WithoutShapingTheTimesLookTheSame)
{
    SimulatedWindowParts parts;
    parts.chooser.answers.append(
        qEnvironmentVariable("LUMO_SOURCE_DIR") + QStringLiteral("/samples/four-channel.ini"));
    frmMain window(parts.services());
    QLineEdit& box = *window.controls().txtGrabTime;
    ASSERT_EQ(box.font().styleStrategy() & QFont::PreferNoShaping, QFont::PreferNoShaping);
    QLineEdit shaped;
    QFont font = box.font();
    font.setStyleStrategy(QFont::PreferDefault);
    shaped.setFont(font);
    shaped.setPalette(box.palette());
    shaped.setAlignment(box.alignment());
    shaped.setReadOnly(box.isReadOnly());
    shaped.resize(box.size());
    for (const char* text : { "0ms", "0.00ms", "1.23ms", "45.67ms", "89.01ms", "1234.56ms", "-0.50ms" }) {
        box.setText(QString::fromLatin1(text));
        shaped.setText(QString::fromLatin1(text));
        EXPECT_EQ(box.grab().toImage(), shaped.grab().toImage()) << text;
    }
}

} // namespace
